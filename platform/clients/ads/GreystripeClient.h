#pragma once

#include <memory>

#include "platform/clients/ads/AdReply.h"
#include "platform/clients/ads/Greystripe.h"

namespace ads::greystripe {

// The Greystripe clients of the ad server of the setting "ads.greystripe.host"
// (AD_SERVERS.md). A fetch without an application id fails with kInvalidApplicationId.
std::shared_ptr<BannerView> makeServedBannerView(std::weak_ptr<AdDelegate> delegate);
std::shared_ptr<FullscreenAd> makeServedFullscreenAd(std::weak_ptr<AdDelegate> delegate);

// The failure code of an ad server's error.
int errorCodeFor(const AdError& error);

} // namespace ads::greystripe
