#pragma once

#include <memory>

#include "platform/clients/ads/IAd.h"

namespace ads::iad {

// The iAd clients of the ad server of the setting "ads.iad.host" (AD_SERVERS.md). Each asks
// for its ad on the next turn of the loop after it is made.
std::shared_ptr<BannerView> makeServedBannerView(const ui::Rect& frame);
std::shared_ptr<InterstitialAd> makeServedInterstitialAd();

} // namespace ads::iad
