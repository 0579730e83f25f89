#pragma once

#include <memory>

#include "platform/clients/ads/AdMob.h"

namespace ads::admob {

// The AdMob clients of the ad server of the setting "ads.admob.host" (AD_SERVERS.md). Each
// asks for its ad when it is handed a request.
std::shared_ptr<BannerView> makeServedBannerView(AdSize size);
std::shared_ptr<Interstitial> makeServedInterstitial();

} // namespace ads::admob
