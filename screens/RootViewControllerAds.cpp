/*
 * Places the second banner at the bottom of the menu and links ads to the game. A press or
 * dismissal goes through the base controller first, then reaches the game screen if that is in
 * view. The ids the ad networks ask for are read from the settings at each call.
 */
#include "game/PausableGame.h"
#include "kit/ads/MyAdsView.h"
#include "platform/clients/ads/AdNetworks.h"
#include "platform/foundation/Settings.h"
#include "screens/BottomBannerAdDelegate.h"
#include "screens/RootViewController.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr float kBottomBannerInset = 5.0f;

// The game screen while it is in view, as something that pauses.
game::PausableGame* gameInView(const std::shared_ptr<ui::ViewController>& screen)
{
    // Three steps can end the search: no screen made, its view not loaded, or its view in no
    // superview. Callers take null as nothing to pause or resume.
    if (!screen || !screen->isViewLoaded() || !screen->view()->superview()) return nullptr;
    return dynamic_cast<game::PausableGame*>(screen.get());
}

} // namespace

void RootViewController::initializeBottomAd()
{
    bottomBannerAdDelegate_ = std::make_shared<BottomBannerAdDelegate>(weakAs<RootViewController>());
    auto banner = ads::AdNetworks::standard()->makeMobFoxBannerView();
    banner->setRequestURL(ads::mobfox::bannerRequestURL());
    // Turned off before the delegate is assigned; the one request here is made explicitly at the
    // end, once the banner is placed and in the view.
    banner->setAllowDelegateAssignmentToRequestAd(false);
    banner->setDelegate(bottomBannerAdDelegate_);

    const float topCenterY = myAdsView() ? myAdsView()->center().y : 0.0f;
    // With a 320 by 568 frame and the top banner centred at y 25, the centre is (160 - 5, 568 - 25
    // - 5), that is (155, 538). Without a top banner, topCenterY is 0 and the centre lies 5 points
    // above the bottom edge.
    banner->setCenter({static_cast<float>(Util::getFrameWidth() / 2) - kBottomBannerInset,
                       static_cast<float>(Util::getFrameHeight()) - topCenterY - kBottomBannerInset});

    bottomBannerAd_ = banner;
    const auto container = view();
    container->addSubview(banner);
    container->bringSubviewToFront(banner);
    banner->setHidden(true); // the menu is what is shown now
    banner->requestAd();
}

void RootViewController::adPressed()
{
    kit::AdViewController::adPressed();
    if (auto* game = gameInView(mainVC())) game->pauseGame();
}

void RootViewController::adDismissed()
{
    kit::AdViewController::adDismissed();
    if (auto* game = gameInView(mainVC())) game->resumeGame();
}

std::string RootViewController::AdMobAdUnitID() { return fnd::Settings::shared().string("ads.admob.unitId"); }

std::string RootViewController::MobFoxAppID() { return fnd::Settings::shared().string("ads.mobfox.appId"); }

std::string RootViewController::MyAdsExcludeID() { return fnd::Settings::shared().string("ads.myads.exclude"); }

std::string RootViewController::greystripeAppId() { return fnd::Settings::shared().string("ads.greystripe.appId"); }

} // namespace screens
