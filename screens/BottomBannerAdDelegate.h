#pragma once

#include <string>

#include "platform/clients/ads/MobFox.h"

namespace screens {

// The delegate of the tall phone's bottom banner. It holds nothing: it reaches the menu
// controller through the application delegate, and tells it when the player enters and leaves
// the banner's ad, so that a game in view pauses and resumes as for the top ad area.
class BottomBannerAdDelegate : public ads::mobfox::BannerViewDelegate {
public:
    std::string publisherIdForMobFoxBannerView(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewDidLoadMobFoxAd(ads::mobfox::BannerView& banner) override {}
    void mobfoxBannerViewDidLoadRefreshedAd(ads::mobfox::BannerView& banner) override {}
    void mobfoxBannerViewDidFailToReceiveAdWithError(ads::mobfox::BannerView& banner, const ads::AdError& error) override {}
    void mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView& banner) override;
};

} // namespace screens
