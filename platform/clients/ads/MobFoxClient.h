#pragma once

#include <memory>

#include "platform/clients/ads/MobFox.h"

namespace ads::mobfox {

// The MobFox clients of the ad server at their request addresses (AD_SERVERS.md).
std::shared_ptr<BannerView> makeServedBannerView();
std::shared_ptr<VideoInterstitialViewController> makeServedVideoInterstitial();

} // namespace ads::mobfox
