/*
 * Drives an advert controller through its rotation of four networks, using scripted banners that
 * load, fail or get clicked on demand, and checks its flags, view order, timers and log lines. A
 * failure only marks the current network as done; the controller's 45 second check tick then moves
 * to the next one, and a longer display limit ends a turn whose ad stays loaded. The Networks
 * object is shared between fixture and controller and lists what was made for each network, which
 * is how tests reach the banners. Device and settings belong before start, and ticks, delayed
 * fetches and limits happen only when a test runs the clock forward.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ads/MyAdsView.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/kit/AdTestSupport.h"
#include "tests/kit/ScriptedAdNetworks.h"

namespace {

using kit::AdViewController;

// The controller's three state flags, compared as one value so that a wrong combination fails as a
// whole. adShowing has two uses: it is true while a request is pending and also while the user is
// inside an ad. With adLoaded false it cannot tell these two apart.
struct Flags {
    bool adLoaded;
    bool adShowing;
    bool forceAdToFail;
    friend bool operator==(const Flags&, const Flags&) = default;
};
constexpr Flags kLoading{false, true, false};
constexpr Flags kShown{true, false, false};
// Nothing loaded and nothing pending, the state from which a tick moves on to the next network.
constexpr Flags kFailed{false, false, false};
// Also lets a tick rotate, but unlike kFailed it refuses a late load report until the next network
// starts.
constexpr Flags kForcedOut{false, false, true};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Flags; otherwise a failed comparison prints raw bytes.
void PrintTo(const Flags& f, std::ostream* out)
{
    *out << "{adLoaded " << f.adLoaded << ", adShowing " << f.adShowing << ", forceAdToFail " << f.forceAdToFail << "}";
}

class AdRotationTest : public adtest::AdTest {
protected:
    // Called by each test and not from a common set-up, so that a test can first choose the device
    // or change the settings.
    void start()
    {
        controller = makeController(networks);
        controller->initializeAd();
    }
    // The values are matched by position, so their order must follow the fields of Flags.
    Flags flags() const { return {controller->isAdLoaded(), controller->adShowing(), controller->forceAdToFail()}; }
    // Runs up to and through the next 45 s tick.
    void nextTick() { fnd::RunLoop::main().runUntil((std::floor(now() / 45.0 + 1e-9) + 1) * 45.0); }
    // Takes an absolute clock time, while runFor takes a length of time.
    void at(double time) { fnd::RunLoop::main().runUntil(time); }
    // Fails the current network and lets the next tick rotate.
    void failAndRotate()
    {
        // The failure must come before the tick, because the tick does the switching. Called at 46
        // this runs to 90, since 46 / 45 rounds down to 1 and the next multiple is 2 * 45. Called
        // exactly on a tick it runs to the following one, and the small added term keeps rounding
        // error from picking the current tick again.
        controller->adFailed();
        nextTick();
    }
    // The controller stamps load times with the wall clock, so they are compared with this and not
    // with now().
    double wallNow() const { return clock->timeIntervalSinceReferenceDate(); }

    // Kept by the fixture as well as by the controller, so a test can still examine banners after
    // the controller has let go of them.
    std::shared_ptr<scripted::Networks> networks = std::make_shared<scripted::Networks>();
    std::shared_ptr<adtest::TestAdController> controller;
};

TEST_F(AdRotationTest, InitializeAdPlacesTheInHouseBannerAndLoadsIAdWithTheTimerRunning)
{
    start();
    const auto& myAds = controller->myAdsView();
    ASSERT_TRUE(myAds);
    EXPECT_EQ(myAds->frame(), (ui::Rect{10, 0, 300, 48}));
    EXPECT_EQ(myAds->superview(), controller->view());
    EXPECT_EQ(myAds->adsArray().size(), 15u); // this game's rows are left out

    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
    EXPECT_EQ(flags(), kLoading);
    EXPECT_FALSE(controller->fullAdShowing());
    EXPECT_EQ(controller->adLoadTime(), wallNow());
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Loading ad 0"}));

    ASSERT_EQ(networks->iadBanners.size(), 1u);
    const auto& banner = networks->iadBanners[0];
    EXPECT_EQ(controller->bannerAd(), banner);
    EXPECT_EQ(banner->required, (std::set<std::string>{ads::iad::kContentSizeIdentifierPortrait}));
    EXPECT_EQ(banner->current, ads::iad::kContentSizeIdentifierPortrait);
    // The controller implements several delegate interfaces, and each may sit at a different
    // address inside the object. The cast picks the matching one before raw pointers are compared.
    EXPECT_EQ(banner->delegate.lock().get(), static_cast<ads::iad::BannerViewDelegate*>(controller.get()));
    EXPECT_EQ(banner->center(), myAds->center());
    EXPECT_TRUE(isFrontmost(banner)); // over the in-house banner even before its first ad
    EXPECT_TRUE(networks->iadInterstitials.empty()); // none on a phone
    EXPECT_EQ(controller->fullscreenAd(), nullptr);

    ASSERT_TRUE(controller->checkAdTimer());
    EXPECT_TRUE(controller->checkAdTimer()->isValid());
    EXPECT_EQ(controller->checkAdTimer()->timeInterval(), 45.0);
}

TEST_F(AdRotationTest, OnATabletTheInHouseBannerIsWiderAndIAdHoldsAnInterstitial)
{
    useDevice("tablet");
    start();
    EXPECT_EQ(controller->myAdsView()->frame(), (ui::Rect{20, 15, 728, 66}));
    // The centre follows from the frame: 20 + 728 / 2 = 384 and 15 + 66 / 2 = 48.
    EXPECT_EQ(controller->myAdsView()->center(), (ui::Point{384, 48}));
    ASSERT_EQ(networks->iadInterstitials.size(), 1u);
    EXPECT_EQ(controller->fullscreenAd(), networks->iadInterstitials[0]);
}

TEST_F(AdRotationTest, LoadReportsMoveLoadingToShownAndRenewTheLoadTime)
{
    start();
    auto banner = networks->iadBanners[0];
    banner->loads();
    EXPECT_EQ(flags(), kShown);
    EXPECT_TRUE(logged("Ad loaded 0 hidden(0)"));

    // A refreshed ad later: the load time moves on and the banner comes forward again.
    runFor(30);
    // Puts another view on top, so that finding the banner frontmost later proves that the second
    // load report brought it forward.
    controller->view()->addSubview(ui::View::make(ui::Rect{0, 0, 10, 10}));
    takeLog();
    banner->loads();
    EXPECT_EQ(flags(), kShown);
    EXPECT_EQ(controller->adLoadTime(), wallNow());
    EXPECT_TRUE(isFrontmost(banner));
    EXPECT_TRUE(takeLog().empty()); // logged once per turn only
}

TEST_F(AdRotationTest, TicksChangeNothingWhileLoadingOrShown)
{
    start();
    // No answer has come yet, so adShowing is still true and holds the rotation back.
    nextTick();
    EXPECT_EQ(flags(), kLoading);
    EXPECT_EQ(networks->iadBanners.size(), 1u);

    networks->iadBanners[0]->loads();
    nextTick();
    nextTick();
    EXPECT_EQ(flags(), kShown);
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
}

TEST_F(AdRotationTest, AFailureShowsTheInHouseBannerAndTheNextTickRotates)
{
    start();
    auto iadBanner = networks->iadBanners[0];
    iadBanner->loads();
    takeLog();
    iadBanner->fails("server down");
    EXPECT_EQ(flags(), kFailed);
    // A failure resets the load time to zero, so no age is counted for an ad that is not there.
    EXPECT_EQ(controller->adLoadTime(), 0.0);
    EXPECT_EQ(order(iadBanner), 0); // behind the in-house banner, still in the view
    // The delegate stays attached until the rotation, so reports from this banner still arrive for
    // the rest of its turn.
    EXPECT_EQ(iadBanner->delegate.lock().get(), static_cast<ads::iad::BannerViewDelegate*>(controller.get()));
    // The network's own callback logs the reason first, then the shared failure path adds its
    // line.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad 0 fetched failed (error server down)", "Ad error 0"}));

    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
    EXPECT_EQ(flags(), kLoading);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Loading ad 1"}));
    // The outgoing banner is detached and gone.
    EXPECT_EQ(iadBanner->superview(), nullptr);
    EXPECT_TRUE(iadBanner->delegate.expired());

    ASSERT_EQ(networks->admobBanners.size(), 1u);
    const auto& banner = networks->admobBanners[0];
    EXPECT_EQ(controller->bannerAd(), banner);
    EXPECT_EQ(banner->adUnitID, "a1b2c3d4e5f6a7b");
    EXPECT_EQ(banner->root.lock(), controller);
    // The controller asks for the ad itself as soon as the banner exists; the full-screen ad below
    // gets its single request in the same way.
    EXPECT_EQ(banner->loadRequests, 1);
    EXPECT_TRUE(isFrontmost(banner));
    ASSERT_EQ(networks->admobInterstitials.size(), 1u);
    EXPECT_EQ(controller->fullscreenAd(), networks->admobInterstitials[0]);
    EXPECT_EQ(networks->admobInterstitials[0]->adUnitID, "a1b2c3d4e5f6a7b");
    EXPECT_EQ(networks->admobInterstitials[0]->loadRequests, 1);
}

TEST_F(AdRotationTest, TheRotationRunsThroughTheFourNetworksInOrderAndWraps)
{
    start();
    std::vector<int> seen{controller->adType()};
    for (int i = 0; i < 4; ++i) {
        failAndRotate();
        seen.push_back(controller->adType());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
    // The second iAd turn makes a new banner and does not bring back the first one.
    EXPECT_EQ(networks->iadBanners.size(), 2u);
    EXPECT_EQ(networks->mobfoxBanners.size(), 1u);
}

TEST_F(AdRotationTest, GreystripeObjectsFetchTwoSecondsAfterTheyAreMadeWhenTheyCan)
{
    start();
    failAndRotate();
    failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    auto banner = std::dynamic_pointer_cast<scripted::GreystripeBanner>(networks->greystripeBanners.at(0));
    auto fullscreen = networks->greystripeFullscreens.at(0);
    EXPECT_EQ(banner->delegate.lock().get(), static_cast<ads::greystripe::AdDelegate*>(controller.get()));
    EXPECT_EQ(fullscreen->delegate.lock().get(), static_cast<ads::greystripe::AdDelegate*>(controller.get()));
    EXPECT_EQ(controller->greystripeBannerDisplayViewController(), controller.get());
    EXPECT_FALSE(controller->greystripeBannerAutoload());
    // The two runs lie either side of the two second delay: nothing has been fetched at 1.9
    // seconds, and each object once by 2.1.
    runFor(1.9);
    EXPECT_EQ(banner->fetches + fullscreen->fetches, 0);
    runFor(0.2);
    EXPECT_EQ(banner->fetches, 1);
    EXPECT_EQ(fullscreen->fetches, 1);

    // Objects without the fetch operation are not asked.
    networks->bare = true;
    // Four rotations lead through MobFox, iAd and AdMob back to Greystripe. The switch is set
    // before them because it has to be in force when the new objects are made.
    failAndRotate();
    failAndRotate();
    failAndRotate();
    failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    runFor(5);
    EXPECT_EQ(networks->greystripeBanners.at(1)->fetches, 0);
}

TEST_F(AdRotationTest, GreystripeBannerShownMoreThan135SecondsFailsAtTheNextTickAndMobFoxLoadsAtOnce)
{
    start();
    at(1);
    failAndRotate(); // AdMob at 45
    at(46);
    failAndRotate(); // Greystripe at 90
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    at(100);
    networks->greystripeBanners.at(0)->succeeds();
    EXPECT_EQ(flags(), kShown);
    takeLog();

    // The age of a loaded ad is looked at only on a tick. At 225 it is 125 seconds, within the 135
    // allowed. It passes 135 at 235, but nothing happens until the tick at 270.
    at(225); // 125 s after the load: kept
    EXPECT_EQ(controller->adType(), AdViewController::kGreystripe);
    EXPECT_EQ(flags(), kShown);
    at(270); // 170 s
    // All three lines come from a single tick: it fails the old banner and starts the next network
    // without waiting another 45 seconds.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad load time too long", "Ad error 2", "Loading ad 3"}));
    EXPECT_EQ(controller->adType(), AdViewController::kMobFox);
    EXPECT_EQ(flags(), kLoading);
}

TEST_F(AdRotationTest, GreystripeIsNotFailedByTheLoadTimeWhileTheUserIsInAnAd)
{
    start();
    failAndRotate();
    failAndRotate();
    networks->greystripeBanners.at(0)->succeeds();
    networks->greystripeBanners.at(0)->clicks();
    EXPECT_EQ(controller->pressed, 1);
    // Long enough for several ticks to find an ad older than 135 seconds, yet the turn goes on
    // because the user has not come back from the ad.
    runFor(300);
    EXPECT_EQ(controller->adType(), AdViewController::kGreystripe);
    EXPECT_TRUE(controller->isAdLoaded());
}

struct RetryCase {
    int code;
    // True when the failing object is fetched again and the turn continues, false when the failure
    // ends the turn.
    bool retried;
    bool fromBanner; // else from the full-screen ad
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << "code " << c.code << (c.fromBanner ? " of the banner" : " of the full-screen ad"); }

// Derives from the rotation fixture to reuse its helpers, and adds the parameter that supplies one
// code and one source per test.
class GreystripeFailureTest : public AdRotationTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(GreystripeFailureTest, RetriedCodesFetchTheFailingObjectAgainOthersEndTheTurn)
{
    const auto [code, retried, fromBanner] = GetParam();
    start();
    failAndRotate();
    failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    // Leaves both fetch counts at 1, so that a count of 2 afterwards can only be a retry.
    runFor(2.5); // the first fetches went out
    takeLog();
    auto& banner = *networks->greystripeBanners.back();
    auto& fullscreen = *networks->greystripeFullscreens.back();
    if (fromBanner) banner.failsWith(code);
    else fullscreen.failsWith(code);
    // Enough time for a delayed retry, yet well before the next tick. The Greystripe turn began at
    // 90 and this ends at about 94.6, so a failed turn is still seen as kFailed and has not
    // rotated at 135.
    runFor(2.1);
    if (retried) {
        EXPECT_EQ(flags(), kLoading);
        EXPECT_TRUE(takeLog().empty());
        // Only the object that failed is fetched again; the other one keeps its count of 1.
        EXPECT_EQ(banner.fetches, fromBanner ? 2 : 1);
        EXPECT_EQ(fullscreen.fetches, fromBanner ? 1 : 2);
    } else {
        EXPECT_EQ(flags(), kFailed);
        EXPECT_EQ(takeLog(),
                  (std::vector<std::string>{"Ad 2 fetched failed (error " + std::to_string(code) + ")", "Ad error 2"}));
        EXPECT_EQ(banner.fetches, 1);
        EXPECT_EQ(fullscreen.fetches, 1);
    }
}

std::vector<RetryCase> retryCases()
{
    // Twelve cases in all: three retried and three final codes, each reported once by the banner
    // and once by the full-screen ad.
    std::vector<RetryCase> cases;
    for (bool fromBanner : {true, false}) {
        for (int code : {1, 3, 8}) cases.push_back({code, true, fromBanner});
        for (int code : {2, 4, 5}) cases.push_back({code, false, fromBanner});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Codes, GreystripeFailureTest, ::testing::ValuesIn(retryCases()),
                         [](const ::testing::TestParamInfo<RetryCase>& c) {
                             // GoogleTest requires unique names made of letters, digits and
                             // underscores, so the text from PrintTo, with its spaces, would not
                             // do. An example is code3Banner.
                             return "code" + std::to_string(c.param.code) + (c.param.fromBanner ? "Banner" : "Fullscreen");
                         });

TEST_F(AdRotationTest, ARetriedCodeFromAStaleObjectOrOneThatCannotFetchEndsTheTurnSilently)
{
    start();
    failAndRotate();
    failAndRotate();
    // Holds its own pointer to the first banner, because the list gets a second one when the
    // rotation comes round again. From then on this banner belongs to a finished turn.
    auto stale = networks->greystripeBanners.at(0);
    for (int i = 0; i < 4; ++i) failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    takeLog();
    // Reported by hand, since a banner from a finished turn no longer has the controller as its
    // delegate. The code is one that would be retried, but the object is not the current one, so
    // the turn fails with the shared line alone and without the line that gives the error.
    controller->greystripeAdFetchFailed(*stale, ads::greystripe::kTimeout);
    EXPECT_EQ(flags(), kFailed);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad error 2"}));

    networks->bare = true;
    // Goes once round the rotation so that the current banner is one made without the fetch
    // operation. A code that is normally retried then has nothing to call and ends the turn.
    for (int i = 0; i < 4; ++i) failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    takeLog();
    networks->greystripeBanners.back()->failsWith(ads::greystripe::kNoNetwork);
    EXPECT_EQ(flags(), kFailed);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad error 2"}));
}

TEST_F(AdRotationTest, GreystripeReportsCountOnlyDuringItsTurnAndOnlyTheBannerLoads)
{
    start();
    failAndRotate();
    failAndRotate();
    auto banner = networks->greystripeBanners.at(0);
    auto fullscreen = networks->greystripeFullscreens.at(0);
    // The full-screen ad's success leaves the state at loading, because the flags follow the
    // banner alone.
    fullscreen->succeeds();
    EXPECT_EQ(flags(), kLoading);
    banner->succeeds();
    EXPECT_EQ(flags(), kShown);

    controller->adFailed();
    nextTick();
    ASSERT_EQ(controller->adType(), AdViewController::kMobFox);
    takeLog();
    // Greystripe's objects were detached; even a direct report is ignored out of turn.
    controller->greystripeAdFetchFailed(*banner, ads::greystripe::kServerError);
    controller->greystripeAdFetchSucceeded(*banner);
    EXPECT_EQ(flags(), kLoading);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(AdRotationTest, ReportsOfAnotherNetworkChangeNothingButIAdAndAdMobFailuresAreLogged)
{
    start();
    auto iadBanner = networks->iadBanners[0];
    failAndRotate();
    auto admobBanner = networks->admobBanners.at(0);
    failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kGreystripe);
    takeLog();

    // The callbacks are called directly, because banners from past turns have lost their delegate
    // and could not report by themselves.
    controller->bannerViewDidLoadAd(*iadBanner);
    controller->adViewDidReceiveAd(*admobBanner);
    // MobFox has not had its turn yet and has no banner in the list, so a temporary one serves as
    // the sender.
    controller->mobfoxBannerViewDidLoadMobFoxAd(*ui::View::make<scripted::MobFoxBanner>());
    EXPECT_EQ(flags(), kLoading);
    controller->bannerViewDidFailToReceiveAdWithError(*iadBanner, {ads::AdErrorKind::TimedOut, "late"});
    controller->adViewDidFailToReceiveAdWithError(*admobBanner, {ads::AdErrorKind::NoAd, "none"});
    controller->mobfoxBannerViewDidFailToReceiveAdWithError(*ui::View::make<scripted::MobFoxBanner>(), {});
    EXPECT_EQ(flags(), kLoading);
    // The iAd and AdMob callbacks write their line whether or not it is their turn, and only then
    // does the turn decide if the state changes. The MobFox failure leaves no line.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad 0 fetched failed (error late)", "Ad 1 fetched failed (error none)"}));
}

TEST_F(AdRotationTest, MobFoxTurnRequestsTheBannerAtOnceAndTheVideoTwoSecondsLater)
{
    // The host, port included, ends up in both request addresses: the banner uses request.php and
    // the video vrequest.php. It is set before any MobFox object is made.
    fnd::Settings::shared().set("ads.mobfox.host", "ads.example.net:8080");
    start();
    for (int i = 0; i < 3; ++i) failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kMobFox);
    auto banner = networks->mobfoxBanners.at(0);
    auto video = networks->mobfoxVideos.at(0);
    EXPECT_EQ(banner->requestURL, "http://ads.example.net:8080/request.php");
    EXPECT_FALSE(banner->allowDelegateRequest);
    EXPECT_EQ(banner->requests, 1);
    EXPECT_EQ(banner->publisherId(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(isFrontmost(banner));

    EXPECT_EQ(controller->fullscreenAd(), video);
    EXPECT_EQ(video->delegate.lock().get(),
              static_cast<ads::mobfox::VideoInterstitialViewControllerDelegate*>(controller.get()));
    EXPECT_FALSE(video->locationAware);
    EXPECT_EQ(video->requestURL, "http://ads.example.net:8080/vrequest.php");
    // The video's view waits behind everything else in the view until it is needed.
    EXPECT_EQ(order(video->view()), 0);
    EXPECT_EQ(controller->publisherIdForMobFoxVideoInterstitialView(*video), "0123456789abcdef0123456789abcdef");
    // The banner has already sent its request here; the video's comes only after the two second
    // delay.
    EXPECT_EQ(video->requests, 0);
    runFor(2.0);
    EXPECT_EQ(video->requests, 1);

    banner->loads();
    EXPECT_EQ(flags(), kShown);
    // A refresh is reported through a separate callback and must leave a shown ad shown.
    banner->loadsRefreshed();
    EXPECT_EQ(flags(), kShown);
    takeLog();
    banner->fails();
    EXPECT_EQ(flags(), kFailed);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Ad error 3"})); // the failure itself is not logged
}

TEST_F(AdRotationTest, OnAPhoneIAdKeepsTheVideoInterstitialOfMobFoxWithItsDelegateDetached)
{
    start();
    // Four failures go once round, through AdMob, Greystripe and MobFox, and back to iAd. On a
    // phone iAd has no full-screen ad of its own to take the place of MobFox's video, which
    // therefore stays.
    for (int i = 0; i < 4; ++i) failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kIAd);
    auto video = networks->mobfoxVideos.at(0);
    EXPECT_EQ(controller->fullscreenAd(), video);
    EXPECT_TRUE(video->delegate.expired());

    // Its load report still sets the advert type, whatever the network.
    controller->mobfoxVideoInterstitialViewDidLoadMobFoxAd(*video, 7);
    EXPECT_EQ(controller->mbAdType(), 7);
}

TEST_F(AdRotationTest, TheDisplayLimitEndsALoadedIAdTurnAfter900Seconds)
{
    start();
    networks->iadBanners[0]->loads();
    at(899.9);
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
    EXPECT_EQ(flags(), kShown);
    // 900 is also a tick, as 20 * 45 = 900. Both the forced end and the switch to AdMob are
    // expected at this one instant, so the limit has to take effect before the tick looks at the
    // flags.
    at(900);
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
    EXPECT_EQ(flags(), kLoading);
}

TEST_F(AdRotationTest, AfterAForcedEndALateLoadReportOnlyClearsTheBusyFlag)
{
    start();
    auto banner = networks->iadBanners[0];
    banner->loads();
    controller->forceAdFailed();
    EXPECT_EQ(flags(), kForcedOut);
    EXPECT_EQ(order(banner), 0);

    // Raises adShowing so that the load report has something to clear. Without this step the flags
    // would be the same before and after, and the check would prove nothing.
    controller->adPressed(); // busy
    takeLog();
    banner->loads();
    EXPECT_EQ(flags(), kForcedOut);
    EXPECT_EQ(order(banner), 0);
    EXPECT_TRUE(takeLog().empty());

    banner->fails();
    EXPECT_EQ(flags(), kForcedOut); // a failure keeps it forced out
    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
    EXPECT_FALSE(controller->forceAdToFail()); // reset for the new network
}

// One device and the number of seconds AdMob may stay on show there.
struct LimitCase {
    const char* device;
    double limit;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.device << ", " << c.limit << " s"; }

class DisplayLimitTest : public AdRotationTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DisplayLimitTest, AdMobsTurnLastsItsLimitAndABusyLimitTriesAgain900SecondsLater)
{
    useDevice(GetParam().device);
    start();
    at(1);
    failAndRotate(); // AdMob's turn begins at 45
    ASSERT_EQ(controller->adType(), AdViewController::kAdMob);
    EXPECT_EQ(controller->displayLimit(), GetParam().limit);
    // The limit counts from the start of the turn at 45 and not from the moment the ad loads, so
    // it falls at 945 on a phone and at 345 on a tablet.
    const double limitAt = 45 + GetParam().limit;
    networks->admobBanners[0]->loads();
    at(limitAt - 0.1);
    EXPECT_EQ(flags(), kShown);
    at(limitAt);
    EXPECT_FALSE(controller->isAdLoaded()); // forced out, rotated by the tick of this instant or the next
    // The limit only forces the ad out, and a tick still has to rotate. On a phone 945 is itself a
    // tick, but on a tablet 345 lies between 315 and 360, so up to 45 seconds more are allowed.
    at(limitAt + 45);
    EXPECT_EQ(controller->adType(), AdViewController::kGreystripe);

    // The same turn again with the user inside an ad when the limit fires.
    for (int i = 0; i < 3; ++i) failAndRotate();
    ASSERT_EQ(controller->adType(), AdViewController::kAdMob);
    const double turnStart = now();
    networks->admobBanners.back()->loads();
    networks->admobBanners.back()->willPresentScreen();
    // A limit that fires while the user is inside an ad must not end the turn; it arms itself
    // again instead.
    at(turnStart + GetParam().limit);
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
    EXPECT_TRUE(controller->adShowing());
    networks->admobBanners.back()->didDismissScreen();
    EXPECT_EQ(flags(), kShown);
    // The second wait is 900 seconds on every device. On a tablet the limits therefore fall 300
    // and 1200 seconds into the turn, not 300 and 600.
    const double retryAt = turnStart + GetParam().limit + 900;
    at(retryAt - 0.1);
    EXPECT_EQ(flags(), kShown);
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
    at(retryAt);
    EXPECT_FALSE(controller->isAdLoaded());
    at(retryAt + 45);
    EXPECT_EQ(controller->adType(), AdViewController::kGreystripe);
}

INSTANTIATE_TEST_SUITE_P(Devices, DisplayLimitTest,
                         ::testing::Values(LimitCase{"phone", 900}, LimitCase{"tall", 900}, LimitCase{"tablet", 300}),
                         [](const ::testing::TestParamInfo<LimitCase>& c) { return std::string(c.param.device); });

TEST_F(AdRotationTest, ALimitFiringWhileLoadingReArmsAndTheTurnGoesOn)
{
    start(); // iAd never answers
    at(900);
    EXPECT_EQ(flags(), kLoading);
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
    // The limit at 900 found the request still pending and armed itself again for 1800. An ad that
    // loads at 1000 gets only the 800 seconds left of that wait, because loading does not restart
    // it.
    at(1000);
    networks->iadBanners[0]->loads();
    EXPECT_EQ(flags(), kShown);
    at(1799.9);
    EXPECT_EQ(flags(), kShown);
    at(1800);
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
}

TEST_F(AdRotationTest, EnteringAnAdBlocksTheRotationAndLeavingRestoresTheState)
{
    start();
    auto iadBanner = networks->iadBanners[0];
    iadBanner->loads();
    EXPECT_TRUE(iadBanner->actionBegins());
    EXPECT_EQ(controller->pressed, 1);
    // Both flags are true, which happens only when the user enters an ad that is loaded. Ticks
    // leave the controller alone in this state.
    EXPECT_EQ(flags(), (Flags{true, true, false})); // busy
    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
    iadBanner->actionFinishes();
    EXPECT_EQ(controller->dismissed, 1);
    EXPECT_EQ(flags(), kShown);

    // Busy while failed: the tick waits until the user is back.
    iadBanner->fails();
    controller->adPressed();
    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);
    controller->adDismissed();
    // Leaving an ad only clears the busy flag. As nothing is loaded any more, what remains is the
    // failed state, and the next tick rotates.
    EXPECT_EQ(flags(), kFailed);
    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);

    // An action that leaves the application does not count as entering, but may begin.
    const int pressed = controller->pressed;
    EXPECT_TRUE(controller->bannerViewActionShouldBegin(*iadBanner, true));
    EXPECT_EQ(controller->pressed, pressed);
}

TEST_F(AdRotationTest, LeavingAnAdDuringLoadingLetsTheNextTickRotate)
{
    start();
    // Loading and busy share one flag, so leaving an ad also clears the mark of the pending
    // request. With nothing loaded, the controller now counts as failed even though the network
    // never reported a failure.
    controller->adPressed();
    controller->adDismissed();
    EXPECT_EQ(flags(), kFailed);
    nextTick();
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
}

TEST_F(AdRotationTest, EveryNetworksEnterAndLeaveCallbacksReachTheSubclass)
{
    start();
    networks->iadBanners[0]->actionBegins();
    networks->iadBanners[0]->actionFinishes();
    failAndRotate();
    networks->admobBanners[0]->willPresentScreen();
    networks->admobBanners[0]->didDismissScreen();
    failAndRotate();
    networks->greystripeBanners[0]->clicks();
    // The Greystripe banner is only clicked here, so the return from its ad is reported to the
    // controller directly to keep both counts level.
    controller->adDismissed();
    failAndRotate();
    networks->mobfoxBanners[0]->actionWillPresent();
    networks->mobfoxBanners[0]->actionDidFinish();
    EXPECT_EQ(controller->pressed, 4);
    EXPECT_EQ(controller->dismissed, 4);

    controller->adPressed();
    // Shows the status bar first, so that finding it hidden afterwards is the work of the video's
    // dismissal.
    ui::Application::shared().setStatusBarHidden(false);
    networks->mobfoxVideos[0]->dismisses();
    EXPECT_FALSE(controller->adShowing());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
}

TEST_F(AdRotationTest, ALoadReportWhileHiddenCentresTheBannerButLeavesItsPlace)
{
    start();
    auto banner = networks->iadBanners[0];
    controller->hideAd(true);
    // Moves the banner off its place and then covers it, so the test can tell apart what a load
    // report corrects, the centre, and what it leaves alone while hidden, the order of the views.
    banner->setCenter({1, 1});
    controller->view()->addSubview(ui::View::make(ui::Rect{0, 0, 5, 5}));
    const int place = order(banner);
    banner->loads();
    EXPECT_TRUE(controller->isAdLoaded());
    EXPECT_TRUE(logged("Ad loaded 0 hidden(1)"));
    EXPECT_EQ(banner->center(), controller->myAdsView()->center());
    EXPECT_EQ(order(banner), place);
}

TEST_F(AdRotationTest, ARotationWhileHiddenPutsTheNewBannerInViewAndInFront)
{
    start();
    controller->hideAd(true);
    failAndRotate();
    const auto& banner = networks->admobBanners.at(0);
    // Hiding applied to the banners of that moment. The new network's banner does not inherit it,
    // while the in-house banner stays hidden.
    EXPECT_FALSE(banner->isHidden());
    EXPECT_TRUE(isFrontmost(banner));
    EXPECT_TRUE(controller->myAdsView()->isHidden());
}

TEST_F(AdRotationTest, ADestroyedControllerStopsItsTimersAndNothingPendingReachesIt)
{
    start();
    std::weak_ptr<adtest::TestAdController> gone = controller;
    // The timer, the in-house banner and the network's banner are held here so that they outlive
    // the controller and can be examined after it is gone.
    auto timer = controller->checkAdTimer();
    auto myAds = controller->myAdsView();
    auto banner = networks->iadBanners[0];
    // The window has to let go of the controller as well, since it would not be destroyed while
    // another owner remains. The expired weak pointer also shows that its own timers do not keep
    // it alive.
    window->setRootViewController(nullptr);
    controller->view()->removeFromSuperview();
    controller.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(myAds->superview(), nullptr);
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_TRUE(banner->delegate.expired());
    // Drops the lines written up to this point, so that any line found after the long run must
    // come from a timer that was still pending.
    takeLog();
    runFor(2000); // ticks, limits and the in-house banner's timer would all have come due
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
