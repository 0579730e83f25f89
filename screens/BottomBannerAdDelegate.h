#pragma once

#include <memory>
#include <string>

#include "platform/clients/ads/MobFox.h"

namespace screens {

class RootViewController;

// The delegate of the tall phone's bottom banner. It holds a weak link to the menu controller
// that made it, and tells it when the player enters and leaves the banner's ad, so that a game
// in view pauses and resumes as for the top ad area.
class BottomBannerAdDelegate : public ads::mobfox::BannerViewDelegate {
public:
    explicit BottomBannerAdDelegate(std::weak_ptr<RootViewController> menu) : menu_(std::move(menu)) {}

    std::string publisherIdForMobFoxBannerView(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewDidLoadMobFoxAd(ads::mobfox::BannerView& banner) override {}
    void mobfoxBannerViewDidLoadRefreshedAd(ads::mobfox::BannerView& banner) override {}
    void mobfoxBannerViewDidFailToReceiveAdWithError(ads::mobfox::BannerView& banner, const ads::AdError& error) override {}
    void mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView& banner) override;

private:
    std::weak_ptr<RootViewController> menu_;
};

} // namespace screens
