/*
 * Rotates banners from four ad networks through one place on the screen, over a MyAdsView that
 * shows when no banner is loaded, and holds one full-screen ad ready. initializeAd starts the
 * rotation: loadAd builds and requests the ads of adType_, and the network callbacks end in
 * adLoaded or adFailed. A repeating timer calls reloadAdIfNeeded, which moves to the next network
 * once adLoaded_ and adShowing_ are both false; the display limit brings that about for a banner
 * that has had its time. adShowing_ stands both for a request under way and for a player inside an
 * ad, and holds the rotation in either case.
 */
#include "kit/ads/AdViewController.h"

#include <stdexcept>

#include "kit/ads/MyAdsView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "util/Util.h"

namespace kit {

namespace {

double now() { return fnd::timeIntervalSinceReferenceDate(); }

} // namespace

AdViewController::AdViewController(std::string layoutName) : ui::ViewController(std::move(layoutName)) {}

// Needs an owning shared pointer, so it cannot be used in the constructor or the destructor.
std::shared_ptr<AdViewController> AdViewController::self()
{
    auto me = sharedAs<AdViewController>();
    if (!me) throw std::logic_error("an AdViewController must be held by a shared pointer");
    return me;
}

ads::AdNetworks& AdViewController::networks()
{
    if (!networks_) networks_ = ads::AdNetworks::standard();
    return *networks_;
}

// --- Rotation -------------------------------------------------------------------------------

double AdViewController::displayLimit() const
{
    // Reads adType_, so it must be asked after the network for the coming turn has been chosen.
    return adType_ == kAdMob && Util::isIPad() ? kAdMobTabletDisplayLimit : kDisplayLimit;
}

// The pending call holds a weak pointer and does not keep the controller alive. The callers here
// cancel the earlier limit first, so that an old one cannot cut a new banner short.
void AdViewController::armDisplayLimit(double delay)
{
    std::weak_ptr<AdViewController> weak = self();
    displayLimitCall_ = fnd::RunLoop::main().performAfter(delay, nullptr, [weak] {
        if (auto live = weak.lock()) live->forceAdFailed();
    });
}

void AdViewController::cancelDisplayLimit()
{
    displayLimitCall_.cancel();
}

// Answers false when the object is null or has no fetch operation, and then nothing is scheduled.
// The closure holds the shared pointer beside the raw one, so the object outlives the delay even
// if the controller has dropped it.
template <class Object>
bool AdViewController::fetchLater(const std::shared_ptr<Object>& object)
{
    auto* fetching = dynamic_cast<ads::Fetching*>(object.get());
    if (!fetching) return false;
    fnd::performAfterDelay(object, kRequestDelay, [object, fetching] { fetching->fetch(); });
    return true;
}

template <class Object>
bool AdViewController::requestLater(const std::shared_ptr<Object>& object)
{
    auto* requesting = dynamic_cast<ads::AdRequesting*>(object.get());
    if (!requesting) return false;
    fnd::performAfterDelay(object, kRequestDelay, [object, requesting] { requesting->requestAd(); });
    return true;
}

void AdViewController::initializeAd()
{
    auto container = view();
    // A second call starts afresh rather than running two rotations.
    if (checkAdTimer_) checkAdTimer_->invalidate();
    if (myAdsView_) myAdsView_->removeFromSuperview();
    cancelDisplayLimit();

    const bool tablet = Util::isIPad();
    const ui::Rect frame = tablet ? ui::Rect{0, 0, 728, 66} : ui::Rect{0, 0, 300, 48};
    // The frame starts at the origin, so these offsets place it: on a phone the centre moves from
    // (150, 24) to (160, 24), on a tablet from (364, 33) to (384, 48).
    myAdsView_ = MyAdsView::create(frame, MyAdsExcludeID());
    const ui::Point center = myAdsView_->center();
    myAdsView_->setCenter(tablet ? ui::Point{center.x + 20, center.y + 15} : ui::Point{center.x + 10, center.y});
    container->addSubview(myAdsView_);
    container->bringSubviewToFront(myAdsView_);

    // The state is reset before loadAd, which reads adType_ and sets adShowing_ for the new
    // request.
    adLoaded_ = false;
    adLoadTime_ = now();
    adShowing_ = false;
    fullAdShowing_ = false;
    adType_ = kIAd;
    forceAdToFail_ = false;
    setFullscreenAd(nullptr);

    loadAd();

    std::weak_ptr<AdViewController> weak = self();
    // The timer holds the controller weakly; a strong pointer here would keep it alive for as long
    // as the timer repeats.
    checkAdTimer_ = fnd::Timer::scheduledTimer(kCheckInterval, true, [weak](fnd::Timer&) {
        if (auto live = weak.lock()) live->reloadAdIfNeeded();
    });
    armDisplayLimit(displayLimit());
}

// The interstitial's view joins this controller's view at the back, so it covers nothing. Hand the
// result to setFullscreenAd, which takes that view out again when the ad is replaced.
std::shared_ptr<ads::mobfox::VideoInterstitialViewController> AdViewController::makeMobFoxVideoInterstitial()
{
    auto interstitial = networks().makeMobFoxVideoInterstitial();
    interstitial->setDelegate(std::static_pointer_cast<ads::mobfox::VideoInterstitialViewControllerDelegate>(self()));
    interstitial->setLocationAwareAdverts(false);
    interstitial->setRequestURL(ads::mobfox::videoRequestURL());
    view()->addSubview(interstitial->view());
    view()->sendSubviewToBack(interstitial->view());
    return interstitial;
}

// Works in two passes. The first switch builds and configures the ads, then the old banner is
// released and the new ones are stored, and the second switch sends the requests. Requests come
// last so that a callback finds the new banner in bannerAd_.
void AdViewController::loadAd()
{
    // Marks the request as under way, so the check timer does not skip to another network before
    // the answer comes.
    adShowing_ = true;
    fnd::logf("Loading ad %d", adType_);
    auto me = self();
    auto container = view();

    std::shared_ptr<ui::View> banner;
    std::shared_ptr<ads::AdObject> fullscreen;
    std::shared_ptr<ads::mobfox::BannerView> mobfoxBanner;
    switch (adType_) {
    case kIAd: {
        auto iadBanner = networks().makeIAdBannerView(ui::Rect{0, 0, 0, 0});
        iadBanner->setRequiredContentSizeIdentifiers({ads::iad::kContentSizeIdentifierPortrait});
        iadBanner->setCurrentContentSizeIdentifier(ads::iad::kContentSizeIdentifierPortrait);
        iadBanner->setBackgroundColor(ui::Color::clear());
        iadBanner->setDelegate(std::static_pointer_cast<ads::iad::BannerViewDelegate>(me));
        banner = iadBanner;
        // On a phone fullscreen stays null for iAd, and the full-screen ad held from an earlier
        // turn is kept.
        if (Util::isIPad()) fullscreen = networks().makeIAdInterstitialAd();
        break;
    }
    case kAdMob: {
        auto admobBanner = networks().makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
        admobBanner->setAdUnitID(AdMobAdUnitID());
        admobBanner->setRootViewController(std::static_pointer_cast<ui::ViewController>(me));
        admobBanner->setDelegate(std::static_pointer_cast<ads::admob::BannerViewDelegate>(me));
        banner = admobBanner;
        auto interstitial = networks().makeAdMobInterstitial();
        interstitial->setAdUnitID(AdMobAdUnitID());
        fullscreen = interstitial;
        break;
    }
    case kGreystripe: {
        const std::weak_ptr<ads::greystripe::AdDelegate> delegate = std::static_pointer_cast<ads::greystripe::AdDelegate>(me);
        banner = networks().makeGreystripeBannerView(delegate);
        fullscreen = networks().makeGreystripeFullscreenAd(delegate);
        break;
    }
    default: {
        mobfoxBanner = networks().makeMobFoxBannerView();
        mobfoxBanner->setRequestURL(ads::mobfox::bannerRequestURL());
        // Must precede setDelegate, so that assigning the delegate does not itself request an ad
        // before the banner is stored.
        mobfoxBanner->setAllowDelegateAssignmentToRequestAd(false);
        mobfoxBanner->setDelegate(std::static_pointer_cast<ads::mobfox::BannerViewDelegate>(me));
        banner = mobfoxBanner;
        break;
    }
    }

    if (myAdsView_) banner->setCenter(myAdsView_->center());
    // Clears the old ads' delegates before the new ones take their place, so late answers from the
    // old banner no longer arrive here.
    releaseAd();
    setBannerAd(banner);
    if (fullscreen) setFullscreenAd(fullscreen);
    container->addSubview(banner);
    container->bringSubviewToFront(banner);

    switch (adType_) {
    case kAdMob: {
        const auto request = ads::admob::Request::request();
        std::static_pointer_cast<ads::admob::BannerView>(banner)->loadRequest(request);
        std::static_pointer_cast<ads::admob::Interstitial>(fullscreen)->loadRequest(request);
        break;
    }
    case kGreystripe:
        fetchLater(banner);
        fetchLater(fullscreen);
        break;
    case kMobFox: {
        mobfoxBanner->requestAd();
        auto interstitial = makeMobFoxVideoInterstitial();
        setFullscreenAd(interstitial);
        requestLater(interstitial);
        container->bringSubviewToFront(banner);
        break;
    }
    default: break;
    }
}

// A Greystripe banner shown past its limit is failed first. adFailed clears both flags, so the
// second test moves on to the next network in the same tick.
void AdViewController::reloadAdIfNeeded()
{
    if (adType_ == kGreystripe && adLoaded_ && !adShowing_ && now() - adLoadTime_ > kGreystripeShowLimit) {
        fnd::log("Ad load time too long");
        adFailed();
    }
    if (!adLoaded_ && !adShowing_) {
        cancelDisplayLimit();
        forceAdToFail_ = false;
        // Steps through 0, 1, 2, 3 and back: (3 + 1) % 4 = 0. It must come before loadAd and
        // displayLimit, which both depend on the new value.
        adType_ = (adType_ + 1) % 4;
        loadAd();
        armDisplayLimit(displayLimit());
    }
}

void AdViewController::forceAdFailed()
{
    if (adShowing_) {
        // Busy: the limit tries again later, the same for every network and device.
        cancelDisplayLimit();
        armDisplayLimit(kDisplayLimit);
        return;
    }
    // The flag stays set after adFailed, until reloadAdIfNeeded starts the next network. Meanwhile
    // a late load answer from the expired banner cannot mark it as loaded again.
    forceAdToFail_ = true;
    adFailed();
}

// Ends the wait for a request, whatever becomes of the banner. It can run again for a banner
// already loaded, when the load time restarts and the banner is raised once more.
void AdViewController::adLoaded()
{
    adLoadTime_ = now();
    adShowing_ = false;
    if (!adLoaded_ && !forceAdToFail_ && bannerAd_) {
        fnd::logf("Ad loaded %d hidden(%d)", adType_, bannerAd_->isHidden() ? 1 : 0);
        adLoaded_ = true;
        if (myAdsView_) bannerAd_->setCenter(myAdsView_->center());
    }
    // A hidden banner still counts as loaded but is not raised; hideAd(false) does that later.
    if (!forceAdToFail_ && bannerAd_ && !bannerAd_->isHidden()) view()->bringSubviewToFront(bannerAd_);
}

// Does not start the next network itself: clearing both flags lets the next reloadAdIfNeeded do
// so. Until then the failed banner stays in place behind the other views.
void AdViewController::adFailed()
{
    fnd::logf("Ad error %d", adType_);
    adLoaded_ = false;
    adLoadTime_ = 0;
    adShowing_ = false;
    if (bannerAd_) view()->sendSubviewToBack(bannerAd_);
}

// While the mark is set, the check timer leaves the network alone and forceAdFailed puts the limit
// off.
void AdViewController::adPressed() { adShowing_ = true; }

void AdViewController::adDismissed() { adShowing_ = false; }

void AdViewController::releaseAd()
{
    // bannerAd_ is emptied before the view is taken down, so anything called meanwhile sees no
    // banner.
    if (auto banner = std::exchange(bannerAd_, nullptr)) {
        if (auto* settable = dynamic_cast<ads::DelegateSettable*>(banner.get())) settable->clearDelegate();
        if (banner->superview()) banner->removeFromSuperview();
    }
    // The full-screen ad loses its delegate but stays held, so it can still be presented until
    // another replaces it.
    if (fullscreenAd_) {
        if (auto* settable = dynamic_cast<ads::DelegateSettable*>(fullscreenAd_.get())) settable->clearDelegate();
    }
}

void AdViewController::setFullscreenAd(std::shared_ptr<ads::AdObject> ad)
{
    // Without this test, setting the same ad again would remove the view of an ad that remains in
    // use.
    if (ad == fullscreenAd_) return;
    // An outgoing video interstitial leaves nothing behind in the view; otherwise each MobFox
    // turn would add one more empty view for good.
    auto* outgoing = dynamic_cast<ads::mobfox::VideoInterstitialViewController*>(fullscreenAd_.get());
    if (outgoing && outgoing->isViewLoaded() && isViewLoaded() && outgoing->view()->superview() == view())
        outgoing->view()->removeFromSuperview();
    fullscreenAd_ = std::move(ad);
}

// --- Full-screen ads and banner visibility ----------------------------------------------------

bool AdViewController::showFullscreenAd()
{
    if (!fullscreenAd_) return false;
    // This second pointer keeps the presented ad alive until the method returns, although
    // setFullscreenAd replaces the member below.
    auto held = fullscreenAd_;

    if (auto iadAd = std::dynamic_pointer_cast<ads::iad::InterstitialAd>(held)) {
        if (!iadAd->isLoaded()) return false;
        // Set before presenting, because viewWillDisappear reads it to tell a full-screen ad from
        // any other reason to disappear. The other networks' branches keep the same order.
        fullAdShowing_ = true;
        iadAd->presentFromViewController(*this);
        setFullscreenAd(networks().makeIAdInterstitialAd());
        return true;
    }
    if (auto admobAd = std::dynamic_pointer_cast<ads::admob::Interstitial>(held)) {
        auto* presenting = dynamic_cast<ads::RootPresenting*>(admobAd.get());
        // Answers false before any state has changed, so the held ad stays where it is.
        if (!presenting) return false;
        fullAdShowing_ = true;
        presenting->presentFromRootViewController(*this);
        auto fresh = networks().makeAdMobInterstitial();
        fresh->setAdUnitID(AdMobAdUnitID());
        setFullscreenAd(fresh);
        fresh->loadRequest(ads::admob::Request::request());
        return true;
    }
    if (auto greystripeAd = std::dynamic_pointer_cast<ads::greystripe::FullscreenAd>(held)) {
        auto* displaying = dynamic_cast<ads::Displaying*>(greystripeAd.get());
        if (!displaying) return false;
        fullAdShowing_ = true;
        displaying->displayFromViewController(*this);
        auto fresh = networks().makeGreystripeFullscreenAd(std::static_pointer_cast<ads::greystripe::AdDelegate>(self()));
        // Stored before the fetch, since greystripeAdFetchFailed retries a full-screen ad when it
        // finds it in fullscreenAd_.
        setFullscreenAd(fresh);
        fetchLater(fresh);
        return true;
    }
    if (auto mobfoxAd = std::dynamic_pointer_cast<ads::mobfox::VideoInterstitialViewController>(held)) {
        if (!mobfoxAd->isAdvertLoaded()) return false;
        fullAdShowing_ = true;
        // Presents with the advert type that the last load callback reported.
        mobfoxAd->presentAd(mbAdType_);
        auto fresh = makeMobFoxVideoInterstitial();
        setFullscreenAd(fresh);
        requestLater(fresh);
        return true;
    }
    return false;
}

void AdViewController::hideAd(bool hide)
{
    auto container = view();
    if (hide) {
        if (myAdsView_) {
            myAdsView_->setHidden(true);
            container->sendSubviewToBack(myAdsView_);
        }
        if (bannerAd_) {
            bannerAd_->setHidden(true);
            // A loaded banner keeps its place in the stack while hidden; one without an ad goes to
            // the back.
            if (!adLoaded_) container->sendSubviewToBack(bannerAd_);
        }
        return;
    }
    // The order matters: MyAdsView is raised first, then a loaded banner over it. A banner that
    // has not loaded is shown but not raised, so it does not cover MyAdsView.
    if (myAdsView_) {
        myAdsView_->setHidden(false);
        container->bringSubviewToFront(myAdsView_);
    }
    if (bannerAd_) {
        bannerAd_->setHidden(false);
        if (adLoaded_) container->bringSubviewToFront(bannerAd_);
    }
}

void AdViewController::adjustAdPosition(ui::Point offset)
{
    if (!myAdsView_) return;
    const ui::Point center{myAdsView_->center().x + offset.x, myAdsView_->center().y + offset.y};
    const auto width = static_cast<float>(Util::getFrameWidth());
    const auto height = static_cast<float>(Util::getFrameHeight());
    // A move is taken whole or not at all. At width 320, a centre at 160 moved by 160 reaches 320,
    // which is not below the width, so nothing moves. Just the centre is tested, so the edges may
    // pass the screen's.
    if (!(center.x > 0 && center.x < width && center.y > 0 && center.y < height)) return;
    myAdsView_->setCenter(center);
    if (bannerAd_) bannerAd_->setCenter(center);
}

void AdViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Coming back from an ad ends the hold on the rotation and hides the status bar again.
    if (adShowing_) {
        adShowing_ = false;
        ui::Application::shared().setStatusBarHidden(true);
    }
}

void AdViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Turns the full-screen mark into adShowing_, which holds the rotation until viewWillAppear
    // clears it. Disappearing for another reason leaves both marks alone.
    if (fullAdShowing_) {
        fullAdShowing_ = false;
        adShowing_ = true;
    }
}

AdViewController::~AdViewController()
{
    // self() cannot be used here, and the weak pointers held by the timer and the limit no longer
    // lock. The timer is stopped so that it does not go on firing for nothing.
    if (auto timer = std::exchange(checkAdTimer_, nullptr)) timer->invalidate();
    releaseAd();
    if (myAdsView_ && myAdsView_->superview()) myAdsView_->removeFromSuperview();
    // The pending display-time limit goes too: nothing of it could reach this controller.
    displayLimitCall_.cancel();
}

// --- iAd ------------------------------------------------------------------------------------

void AdViewController::bannerViewDidLoadAd(ads::iad::BannerView&)
{
    // An answer that arrives after the rotation has moved on is dropped; otherwise it would mark
    // another network's banner as loaded. The other networks' load and failure callbacks test
    // adType_ likewise.
    if (adType_ == kIAd) adLoaded();
}

void AdViewController::bannerViewDidFailToReceiveAdWithError(ads::iad::BannerView&, const ads::AdError& error)
{
    fnd::logf("Ad %d fetched failed (error %s)", 0, error.description.c_str());
    if (adType_ == kIAd) adFailed();
}

bool AdViewController::bannerViewActionShouldBegin(ads::iad::BannerView&, bool willLeaveApplication)
{
    // A tap that leaves the application does not set the mark, so it does not hold the rotation.
    if (!willLeaveApplication) adPressed();
    return true;
}

void AdViewController::bannerViewActionDidFinish(ads::iad::BannerView&) { adDismissed(); }

// --- AdMob ----------------------------------------------------------------------------------

void AdViewController::adViewDidReceiveAd(ads::admob::BannerView&)
{
    if (adType_ == kAdMob) adLoaded();
}

void AdViewController::adViewDidFailToReceiveAdWithError(ads::admob::BannerView&, const ads::AdError& error)
{
    fnd::logf("Ad %d fetched failed (error %s)", 1, error.description.c_str());
    if (adType_ == kAdMob) adFailed();
}

void AdViewController::adViewWillPresentScreen(ads::admob::BannerView&) { adPressed(); }

void AdViewController::adViewDidDismissScreen(ads::admob::BannerView&) { adDismissed(); }

// --- Greystripe -----------------------------------------------------------------------------

bool AdViewController::isCurrent(const ads::greystripe::Ad& ad, const ads::AdObject* object) const
{
    // The controller is delegate to both the Greystripe banner and the full-screen ad, so
    // callbacks need to know which one is speaking. The cast brings both sides to the same base
    // before their addresses are compared; a null object never matches.
    return object && dynamic_cast<const ads::greystripe::Ad*>(object) == &ad;
}

void AdViewController::greystripeAdFetchSucceeded(ads::greystripe::Ad& ad)
{
    // Just the banner's success counts as a load; the full-screen ad's leaves the rotation state
    // unchanged.
    if (adType_ == kGreystripe && isCurrent(ad, dynamic_cast<const ads::AdObject*>(bannerAd_.get()))) adLoaded();
}

void AdViewController::greystripeAdFetchFailed(ads::greystripe::Ad& ad, int errorCode)
{
    if (adType_ != kGreystripe) return;
    // These three errors lead to another fetch of the same ad after the request delay. adFailed is
    // not called then, so adShowing_ keeps its value and a banner's turn goes on waiting.
    const bool retried = errorCode == ads::greystripe::kNoNetwork || errorCode == ads::greystripe::kTimeout ||
                         errorCode == ads::greystripe::kFetchingDisabled;
    if (retried) {
        bool again = false;
        if (isCurrent(ad, dynamic_cast<const ads::AdObject*>(bannerAd_.get()))) again = fetchLater(bannerAd_);
        else if (isCurrent(ad, fullscreenAd_.get())) again = fetchLater(fullscreenAd_);
        if (!again) adFailed();
        return;
    }
    fnd::logf("Ad %d fetched failed (error %d)", 2, errorCode);
    adFailed();
}

void AdViewController::greystripeAdClickedThrough(ads::greystripe::Ad&) { adPressed(); }

// --- MobFox ---------------------------------------------------------------------------------

void AdViewController::mobfoxBannerViewDidLoadMobFoxAd(ads::mobfox::BannerView&)
{
    if (adType_ == kMobFox) adLoaded();
}

void AdViewController::mobfoxBannerViewDidLoadRefreshedAd(ads::mobfox::BannerView&)
{
    // If the banner was already loaded, a refresh just restarts its load time, clears adShowing_
    // and raises it unless hidden.
    if (adType_ == kMobFox) adLoaded();
}

void AdViewController::mobfoxBannerViewDidFailToReceiveAdWithError(ads::mobfox::BannerView&, const ads::AdError&)
{
    if (adType_ == kMobFox) adFailed();
}

void AdViewController::mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView&) { adPressed(); }

void AdViewController::mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView&) { adDismissed(); }

void AdViewController::mobfoxVideoInterstitialViewDidLoadMobFoxAd(ads::mobfox::VideoInterstitialViewController&,
                                                                  int advertTypeLoaded)
{
    // Kept for showFullscreenAd, which passes it to presentAd; each new load overwrites it.
    mbAdType_ = advertTypeLoaded;
}

void AdViewController::mobfoxVideoInterstitialViewDidDismissScreen(ads::mobfox::VideoInterstitialViewController&)
{
    // Takes the same two steps as viewWillAppear, without waiting for this view to appear again.
    adShowing_ = false;
    ui::Application::shared().setStatusBarHidden(true);
}

} // namespace kit
