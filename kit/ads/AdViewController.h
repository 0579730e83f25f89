#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ads/AdViewProtocol.h"
#include "platform/clients/ads/AdNetworks.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace fnd {
class Timer;
}

namespace kit {

class MyAdsView;

// A view controller whose view carries the top ad area: the in-house banner with, in front of
// it, the banner of one outside ad network. The networks take turns, 0 iAd, 1 AdMob,
// 2 Greystripe, 3 MobFox; the controller moves on when the current one fails, when it has
// been on for its display-time limit, or, for Greystripe, 135 s after its banner loaded. It
// holds one full-screen ad of the network ready, records whether the user is inside an ad,
// and reports entering and leaving one through adPressed and adDismissed.
//
// Subclasses answer AdViewProtocol and Greystripe's application id, call initializeAd once
// from their view set-up, and call this class first in their adPressed and adDismissed.
// The controller must be held by a shared pointer: the ad objects hold it as their delegate,
// weakly, and its timer and delayed calls never keep it alive or reach it once it is gone.
class AdViewController : public ui::ViewController,
                         public AdViewProtocol,
                         public ads::iad::BannerViewDelegate,
                         public ads::admob::BannerViewDelegate,
                         public ads::greystripe::AdDelegate,
                         public ads::mobfox::BannerViewDelegate,
                         public ads::mobfox::VideoInterstitialViewControllerDelegate {
public:
    enum AdNetwork : std::int32_t { kIAd = 0, kAdMob = 1, kGreystripe = 2, kMobFox = 3 };
    static constexpr double kCheckInterval = 45.0;
    static constexpr double kDisplayLimit = 900.0;
    static constexpr double kAdMobTabletDisplayLimit = 300.0;
    static constexpr double kGreystripeShowLimit = 135.0;
    static constexpr double kRequestDelay = 2.0;

    explicit AdViewController(std::string layoutName = "");
    ~AdViewController() override;

    // The maker of the networks' objects; the clients of the settings' ad servers unless set
    // before initializeAd.
    void setAdNetworks(std::shared_ptr<ads::AdNetworks> networks) { networks_ = std::move(networks); }

    void initializeAd();
    void loadAd();
    void reloadAdIfNeeded();
    void forceAdFailed();
    void adLoaded();
    void adFailed();
    virtual void adPressed();
    virtual void adDismissed();
    void releaseAd();

    const std::shared_ptr<ui::View>& bannerAd() const { return bannerAd_; }
    void setBannerAd(std::shared_ptr<ui::View> banner) { bannerAd_ = std::move(banner); }
    const std::shared_ptr<ads::AdObject>& fullscreenAd() const { return fullscreenAd_; }
    void setFullscreenAd(std::shared_ptr<ads::AdObject> ad);
    std::int32_t mbAdType() const { return mbAdType_; }
    void setMbAdType(std::int32_t type) { mbAdType_ = type; }
    // Busy: a network's load is under way, or the user is inside an ad.
    bool adShowing() const { return adShowing_; }

    // Presents the full-screen ad held ready and prepares a fresh one of its network. Answers
    // whether a presentation was asked for.
    bool showFullscreenAd();
    // Hides (true) or shows (false) the in-house banner and the network's banner together.
    void hideAd(bool hide);
    // Moves the top ad area by the offset when its centre stays inside the screen.
    void adjustAdPosition(ui::Point offset);
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The state, for the subclass and for tests.
    const std::shared_ptr<MyAdsView>& myAdsView() const { return myAdsView_; }
    bool isAdLoaded() const { return adLoaded_; }
    double adLoadTime() const { return adLoadTime_; }
    bool fullAdShowing() const { return fullAdShowing_; }
    std::int32_t adType() const { return adType_; }
    bool forceAdToFail() const { return forceAdToFail_; }
    const std::shared_ptr<fnd::Timer>& checkAdTimer() const { return checkAdTimer_; }
    // The display-time limit of the current network on this device.
    double displayLimit() const;

    // --- The networks' callbacks ---------------------------------------------------------
    void bannerViewDidLoadAd(ads::iad::BannerView& banner) override;
    void bannerViewDidFailToReceiveAdWithError(ads::iad::BannerView& banner, const ads::AdError& error) override;
    bool bannerViewActionShouldBegin(ads::iad::BannerView& banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(ads::iad::BannerView& banner) override;

    void adViewDidReceiveAd(ads::admob::BannerView& banner) override;
    void adViewDidFailToReceiveAdWithError(ads::admob::BannerView& banner, const ads::AdError& error) override;
    void adViewWillPresentScreen(ads::admob::BannerView& banner) override;
    void adViewDidDismissScreen(ads::admob::BannerView& banner) override;

    ui::ViewController* greystripeBannerDisplayViewController() override { return this; }
    bool greystripeBannerAutoload() override { return false; }
    void greystripeAdFetchSucceeded(ads::greystripe::Ad& ad) override;
    void greystripeAdFetchFailed(ads::greystripe::Ad& ad, int errorCode) override;
    void greystripeAdClickedThrough(ads::greystripe::Ad& ad) override;

    std::string publisherIdForMobFoxBannerView(ads::mobfox::BannerView& banner) override { return MobFoxAppID(); }
    void mobfoxBannerViewDidLoadMobFoxAd(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewDidLoadRefreshedAd(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewDidFailToReceiveAdWithError(ads::mobfox::BannerView& banner, const ads::AdError& error) override;
    void mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView& banner) override;
    void mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView& banner) override;

    std::string publisherIdForMobFoxVideoInterstitialView(ads::mobfox::VideoInterstitialViewController& controller) override
    {
        return MobFoxAppID();
    }
    void mobfoxVideoInterstitialViewDidLoadMobFoxAd(ads::mobfox::VideoInterstitialViewController& controller,
                                                    int advertTypeLoaded) override;
    void mobfoxVideoInterstitialViewDidDismissScreen(ads::mobfox::VideoInterstitialViewController& controller) override;

private:
    std::shared_ptr<AdViewController> self();
    ads::AdNetworks& networks();
    void armDisplayLimit(double delay);
    void cancelDisplayLimit();
    // Asks the object to fetch (or request) 2 s from now, when it offers the operation;
    // answers whether it does.
    template <class Object>
    bool fetchLater(const std::shared_ptr<Object>& object);
    template <class Object>
    bool requestLater(const std::shared_ptr<Object>& object);
    std::shared_ptr<ads::mobfox::VideoInterstitialViewController> makeMobFoxVideoInterstitial();
    bool isCurrent(const ads::greystripe::Ad& ad, const ads::AdObject* object) const;

    std::shared_ptr<MyAdsView> myAdsView_;
    bool adLoaded_ = false;
    double adLoadTime_ = 0;
    bool adShowing_ = false;
    bool fullAdShowing_ = false;
    std::int32_t adType_ = kIAd;
    bool forceAdToFail_ = false;
    std::shared_ptr<fnd::Timer> checkAdTimer_;
    std::shared_ptr<ui::View> bannerAd_;
    std::shared_ptr<ads::AdObject> fullscreenAd_;
    std::int32_t mbAdType_ = 0;

    std::shared_ptr<ads::AdNetworks> networks_;
    // The pending display-time limit; it holds the controller weakly.
    fnd::DelayedCall displayLimitCall_;
};

} // namespace kit
