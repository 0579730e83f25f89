#include "tests/kit/ScriptedAdNetworks.h"

namespace scripted {

void presentScreen(ui::ViewController& presenter) { presenter.presentViewController(std::make_shared<ui::ViewController>()); }

void IAdBanner::loads()
{
    // Locking yields a strong pointer for the length of the call, so the delegate cannot be
    // destroyed halfway through it. An expired or cleared delegate turns the event into a no-op,
    // and the other events below work the same way.
    if (auto d = delegate.lock()) d->bannerViewDidLoadAd(*this);
}
void IAdBanner::fails(const std::string& why)
{
    if (auto d = delegate.lock()) d->bannerViewDidFailToReceiveAdWithError(*this, {ads::AdErrorKind::NoAd, why});
}
bool IAdBanner::actionBegins(bool willLeaveApplication)
{
    auto d = delegate.lock();
    // With no delegate the answer is false, which a test cannot tell from a delegate that refused.
    return d && d->bannerViewActionShouldBegin(*this, willLeaveApplication);
}
void IAdBanner::actionFinishes()
{
    if (auto d = delegate.lock()) d->bannerViewActionDidFinish(*this);
}

void IAdInterstitial::presentFromViewController(ui::ViewController& controller)
{
    ++presented;
    // Cleared before the screen goes up, so isLoaded() is already false while the presenter
    // handles its appearance calls. Nothing checks loaded first: a call without an ad still counts
    // and presents.
    loaded = false;
    presentScreen(controller);
}

void AdMobBanner::loads()
{
    if (auto d = delegate.lock()) d->adViewDidReceiveAd(*this);
}
void AdMobBanner::fails(const std::string& why)
{
    if (auto d = delegate.lock()) d->adViewDidFailToReceiveAdWithError(*this, {ads::AdErrorKind::NoAd, why});
}
void AdMobBanner::willPresentScreen()
{
    if (auto d = delegate.lock()) d->adViewWillPresentScreen(*this);
}
void AdMobBanner::didDismissScreen()
{
    if (auto d = delegate.lock()) d->adViewDidDismissScreen(*this);
}

void AdMobInterstitial::presentFromRootViewController(ui::ViewController& root)
{
    // Counted before readiness is looked at, so a call made too early shows up in the count
    // without a screen. Presenting leaves ready as it was.
    ++presentCalls;
    if (ready) presentScreen(root);
}

void BareGreystripeBanner::succeeds()
{
    if (auto d = delegate.lock()) d->greystripeAdFetchSucceeded(*this);
}
void BareGreystripeBanner::failsWith(int code)
{
    if (auto d = delegate.lock()) d->greystripeAdFetchFailed(*this, code);
}
void BareGreystripeBanner::clicks()
{
    if (auto d = delegate.lock()) d->greystripeAdClickedThrough(*this);
}

void BareGreystripeFullscreen::succeeds()
{
    if (auto d = delegate.lock()) d->greystripeAdFetchSucceeded(*this);
}
void BareGreystripeFullscreen::failsWith(int code)
{
    if (auto d = delegate.lock()) d->greystripeAdFetchFailed(*this, code);
}

bool GreystripeFullscreen::displayFromViewController(ui::ViewController& controller)
{
    ++displayCalls;
    if (!ready) return false;
    // Showing uses the ad up. A second call returns false until a test sets ready again, though
    // displayCalls rises both times.
    ready = false;
    presentScreen(controller);
    return true;
}

void MobFoxBanner::loads()
{
    if (auto d = delegate.lock()) d->mobfoxBannerViewDidLoadMobFoxAd(*this);
}
void MobFoxBanner::loadsRefreshed()
{
    if (auto d = delegate.lock()) d->mobfoxBannerViewDidLoadRefreshedAd(*this);
}
void MobFoxBanner::fails()
{
    if (auto d = delegate.lock()) d->mobfoxBannerViewDidFailToReceiveAdWithError(*this, {ads::AdErrorKind::NoAd, "no ad"});
}
void MobFoxBanner::actionWillPresent()
{
    if (auto d = delegate.lock()) d->mobfoxBannerViewActionWillPresent(*this);
}
void MobFoxBanner::actionDidFinish()
{
    if (auto d = delegate.lock()) d->mobfoxBannerViewActionDidFinish(*this);
}
std::string MobFoxBanner::publisherId()
{
    auto d = delegate.lock();
    return d ? d->publisherIdForMobFoxBannerView(*this) : std::string();
}

void MobFoxVideo::presentAd(int advertType)
{
    presentedTypes.push_back(advertType);
    loaded = false;
    // The screen goes up from the controller that the superview reports, so the video's view must
    // have been added to a view first. Otherwise the type is still recorded and the ad used up,
    // but nothing is presented.
    if (auto presenter = view()->superview() ? view()->superview()->viewController() : nullptr) presentScreen(*presenter);
}
void MobFoxVideo::loads(int advertType)
{
    // Set before the report, so a delegate that asks isAdvertLoaded() or presents at once from the
    // callback finds the ad there.
    loaded = true;
    if (auto d = delegate.lock()) d->mobfoxVideoInterstitialViewDidLoadMobFoxAd(*this, advertType);
}
void MobFoxVideo::dismisses()
{
    if (auto d = delegate.lock()) d->mobfoxVideoInterstitialViewDidDismissScreen(*this);
}

std::shared_ptr<ads::iad::BannerView> Networks::makeIAdBannerView(const ui::Rect& frame)
{
    auto banner = ui::View::make<IAdBanner>();
    banner->setFrame(frame);
    iadBanners.push_back(banner);
    return banner;
}

std::shared_ptr<ads::iad::InterstitialAd> Networks::makeIAdInterstitialAd()
{
    auto ad = std::make_shared<IAdInterstitial>();
    iadInterstitials.push_back(ad);
    return ad;
}

std::shared_ptr<ads::admob::BannerView> Networks::makeAdMobBannerView(ads::admob::AdSize)
{
    auto banner = ui::View::make<AdMobBanner>();
    // The size asked for is ignored; the banner is 320 by 50 whatever the caller passes.
    banner->setFrame({0, 0, 320, 50});
    admobBanners.push_back(banner);
    return banner;
}

std::shared_ptr<ads::admob::Interstitial> Networks::makeAdMobInterstitial()
{
    // The bare object does not implement RootPresenting, so a dynamic cast to that interface
    // yields null. Both kinds convert to a pointer to the bare base, which is what the list holds.
    std::shared_ptr<BareAdMobInterstitial> ad =
        bare ? std::make_shared<BareAdMobInterstitial>() : std::make_shared<AdMobInterstitial>();
    admobInterstitials.push_back(ad);
    return ad;
}

std::shared_ptr<ads::greystripe::BannerView> Networks::makeGreystripeBannerView(std::weak_ptr<ads::greystripe::AdDelegate> delegate)
{
    std::shared_ptr<BareGreystripeBanner> banner = bare ? std::make_shared<BareGreystripeBanner>(delegate)
                                                        : std::make_shared<GreystripeBanner>(delegate);
    banner->setFrame({0, 0, 320, 50});
    greystripeBanners.push_back(banner);
    return banner;
}

std::shared_ptr<ads::greystripe::FullscreenAd> Networks::makeGreystripeFullscreenAd(std::weak_ptr<ads::greystripe::AdDelegate> delegate)
{
    std::shared_ptr<BareGreystripeFullscreen> ad = bare ? std::make_shared<BareGreystripeFullscreen>(delegate)
                                                        : std::make_shared<GreystripeFullscreen>(delegate);
    greystripeFullscreens.push_back(ad);
    return ad;
}

std::shared_ptr<ads::mobfox::BannerView> Networks::makeMobFoxBannerView()
{
    auto banner = ui::View::make<MobFoxBanner>();
    banner->setFrame({0, 0, 320, 50});
    mobfoxBanners.push_back(banner);
    return banner;
}

std::shared_ptr<ads::mobfox::VideoInterstitialViewController> Networks::makeMobFoxVideoInterstitial()
{
    auto ad = std::make_shared<MobFoxVideo>();
    mobfoxVideos.push_back(ad);
    return ad;
}

} // namespace scripted
