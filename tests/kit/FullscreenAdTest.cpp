/*
 * Drives the ad controller's full-screen ads and banner placement with scripted networks that
 * record what they are asked. The rotation starts at iAd, and a failure followed by a reload moves
 * it to the next network, whose full-screen object the controller then holds. Showing that object
 * normally replaces it with a fresh one, and the controller counts as busy from the moment a
 * screen covers its view until the view appears again. The later tests cover the order, visibility
 * and position of the in-house and network banners.
 */
#include <gtest/gtest.h>

#include "kit/ads/MyAdsView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/kit/AdTestSupport.h"
#include "tests/kit/ScriptedAdNetworks.h"

namespace {

using kit::AdViewController;

class FullscreenAdTest : public adtest::AdTest {
protected:
    // Kept out of SetUp because the device and the kind of network objects have to be chosen
    // before the controller is made.
    void start()
    {
        controller = makeController(networks);
        controller->initializeAd();
    }
    // Moves the rotation on to the network.
    void turnTo(int network)
    {
        // The failure ends the load under way, which would otherwise hold the rotation where it
        // is. The network must be part of the rotation, as nothing else ends the loop.
        while (controller->adType() != network) {
            controller->adFailed();
            controller->reloadAdIfNeeded();
        }
    }
    // Gives null when the controller holds nothing or another network's object, so asserting on
    // the result also checks the type.
    template <class T>
    std::shared_ptr<T> held() const
    {
        return std::dynamic_pointer_cast<T>(controller->fullscreenAd());
    }

    std::shared_ptr<scripted::Networks> networks = std::make_shared<scripted::Networks>();
    std::shared_ptr<adtest::TestAdController> controller;
};

TEST_F(FullscreenAdTest, OnAPhoneTheFirstIAdTurnHasNothingToPresent)
{
    start();
    EXPECT_FALSE(controller->showFullscreenAd());
    EXPECT_FALSE(controller->fullAdShowing());
}

TEST_F(FullscreenAdTest, AnIAdInterstitialPresentsOnlyOnceLoadedAndIsReplaced)
{
    // On a phone the first iAd turn holds nothing to present, so this test needs the tablet.
    useDevice("tablet");
    start();
    auto first = held<scripted::IAdInterstitial>();
    ASSERT_TRUE(first);
    EXPECT_FALSE(controller->showFullscreenAd());
    EXPECT_EQ(controller->fullscreenAd(), first); // left in place for the next try

    first->loaded = true;
    EXPECT_TRUE(controller->showFullscreenAd());
    EXPECT_EQ(first->presented, 1);
    // The replacement is made during the show call itself, not when the presented ad is dismissed.
    ASSERT_EQ(networks->iadInterstitials.size(), 2u);
    EXPECT_EQ(controller->fullscreenAd(), networks->iadInterstitials[1]);
    // The presentation covered the view: busy until it is shown again.
    EXPECT_FALSE(controller->fullAdShowing());
    EXPECT_TRUE(controller->adShowing());
    // While the view is covered, none of these three calls may move the rotation, so the type
    // stays iAd until the dismissal below.
    controller->adFailed();
    controller->adPressed();
    controller->reloadAdIfNeeded();
    EXPECT_EQ(controller->adType(), AdViewController::kIAd);

    // Shown on purpose, so that the check after the dismissal proves that the controller hid it
    // again.
    ui::Application::shared().setStatusBarHidden(false);
    controller->dismissViewController();
    EXPECT_FALSE(controller->adShowing());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    // The same call that was ignored while busy now moves on.
    controller->reloadAdIfNeeded();
    EXPECT_EQ(controller->adType(), AdViewController::kAdMob);
}

TEST_F(FullscreenAdTest, AnAdMobInterstitialIsAskedToPresentEvenUnloadedAndIsReplacedWithAFreshLoad)
{
    start();
    turnTo(AdViewController::kAdMob);
    auto first = held<scripted::AdMobInterstitial>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(controller->showFullscreenAd()); // not ready: the client declines
    EXPECT_EQ(first->presentCalls, 1);
    // The true result tells only that the object was asked. No screen is up, yet the object is
    // replaced all the same.
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    auto fresh = held<scripted::AdMobInterstitial>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->adUnitID, "a1b2c3d4e5f6a7b");
    // Loads at once, unlike the Greystripe and MobFox replacements, which wait two seconds.
    EXPECT_EQ(fresh->loadRequests, 1);

    // Nothing was presented: the flag waits for the next time the view goes away.
    controller->adFailed();
    // The failure clears the busy state but not this flag; the two are kept apart.
    EXPECT_TRUE(controller->fullAdShowing());
    EXPECT_FALSE(controller->adShowing());
    // This screen is not the ad, but it uses up the waiting flag and makes the controller busy as
    // the ad would have done. Without the flag a covering screen has no such effect.
    scripted::presentScreen(*controller);
    EXPECT_FALSE(controller->fullAdShowing());
    EXPECT_TRUE(controller->adShowing());
    controller->dismissViewController();
    EXPECT_FALSE(controller->adShowing());

    fresh->ready = true;
    EXPECT_TRUE(controller->showFullscreenAd());
    EXPECT_NE(controller->presentedViewController(), nullptr);
    EXPECT_TRUE(controller->adShowing());
}

TEST_F(FullscreenAdTest, AGreystripeFullScreenAdIsDisplayedAndAFreshOneFetchesTwoSecondsLater)
{
    start();
    turnTo(AdViewController::kGreystripe);
    // Lets the delayed work of the turn run out first, so that the two seconds measured below
    // belong to the fresh object alone.
    runFor(3); // the turn's own fetches
    auto first = held<scripted::GreystripeFullscreen>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(controller->showFullscreenAd()); // its answer (not displayed) is not looked at
    EXPECT_EQ(first->displayCalls, 1);
    EXPECT_TRUE(controller->fullAdShowing());
    auto fresh = held<scripted::GreystripeFullscreen>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    // The controller implements several delegate interfaces, so it is cast to the one stored here
    // before the addresses are compared.
    EXPECT_EQ(fresh->delegate.lock().get(), static_cast<ads::greystripe::AdDelegate*>(controller.get()));
    EXPECT_FALSE(first->delegate.expired()); // dropped as it was
    // Checked both before and after the delay: a fetch made at once would fail here, a missing one
    // below.
    EXPECT_EQ(fresh->fetches, 0);
    runFor(2.0);
    EXPECT_EQ(fresh->fetches, 1);
}

TEST_F(FullscreenAdTest, AMobFoxVideoPresentsWithItsAdvertTypeOnlyOnceLoaded)
{
    start();
    turnTo(AdViewController::kMobFox);
    auto first = held<scripted::MobFoxVideo>();
    ASSERT_TRUE(first);
    // Not loaded yet, so nothing is shown and the same object is kept for a later try, as with
    // iAd.
    EXPECT_FALSE(controller->showFullscreenAd());
    EXPECT_EQ(controller->fullscreenAd(), first);

    first->loads(ads::mobfox::kAdvertTypeVideo);
    // The type reported by the load is remembered and handed back when the video is presented, as
    // the recorded list shows.
    EXPECT_EQ(controller->mbAdType(), ads::mobfox::kAdvertTypeVideo);
    EXPECT_TRUE(controller->showFullscreenAd());
    EXPECT_EQ(first->presentedTypes, (std::vector<int>{ads::mobfox::kAdvertTypeVideo}));
    EXPECT_TRUE(controller->adShowing()); // presented over the controller

    auto fresh = held<scripted::MobFoxVideo>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->delegate.lock().get(),
              static_cast<ads::mobfox::VideoInterstitialViewControllerDelegate*>(controller.get()));
    EXPECT_FALSE(fresh->locationAware);
    EXPECT_EQ(fresh->requestURL, ads::mobfox::videoRequestURL());
    // Index 0 is the very back, so the waiting video's view does not cover the banners.
    EXPECT_EQ(order(fresh->view()), 0);
    EXPECT_EQ(first->view()->superview(), nullptr); // the outgoing one leaves no view behind
    EXPECT_EQ(fresh->requests, 0);
    runFor(2.0);
    EXPECT_EQ(fresh->requests, 1);

    // The presented one's dismissal still reaches the controller.
    first->dismisses();
    EXPECT_FALSE(controller->adShowing());
}

TEST_F(FullscreenAdTest, ObjectsWithoutTheOperationAndOtherObjectsPresentNothing)
{
    // The networks now hand out objects of the right type that lack the present operation. The
    // type checks below still pass, but showing must answer false and leave the flag unset.
    networks->bare = true;
    start();
    turnTo(AdViewController::kAdMob);
    ASSERT_TRUE(held<ads::admob::Interstitial>());
    EXPECT_FALSE(controller->showFullscreenAd());
    turnTo(AdViewController::kGreystripe);
    ASSERT_TRUE(held<ads::greystripe::FullscreenAd>());
    EXPECT_FALSE(controller->showFullscreenAd());
    EXPECT_FALSE(controller->fullAdShowing());

    // An object of no known network is refused in the same way instead of being used by mistake.
    controller->setFullscreenAd(std::make_shared<scripted::OtherAd>());
    EXPECT_FALSE(controller->showFullscreenAd());
}

TEST_F(FullscreenAdTest, TheViewGoingAwayAloneMakesNothingBusyAndComingBackDuringALoadClearsIt)
{
    start();
    controller->adFailed();
    // No full-screen ad was asked for, so the covering screen finds no flag and the controller
    // stays idle.
    scripted::presentScreen(*controller);
    EXPECT_FALSE(controller->adShowing());
    ui::Application::shared().setStatusBarHidden(false);
    controller->dismissViewController();
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden()); // nothing to clear

    controller->reloadAdIfNeeded(); // AdMob loading
    ASSERT_TRUE(controller->adShowing());
    // Clears the busy state although AdMob has not answered, so the next reload moves on to
    // Greystripe.
    controller->viewWillAppear(false);
    EXPECT_FALSE(controller->adShowing());
    controller->reloadAdIfNeeded();
    EXPECT_EQ(controller->adType(), AdViewController::kGreystripe);
}

struct HideCase {
    bool loaded;
    bool hide;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages in place of
// the raw bytes.
void PrintTo(const HideCase& c, std::ostream* out)
{
    *out << (c.hide ? "hide" : "show") << (c.loaded ? " a loaded banner" : " a banner not loaded");
}

class HideAdTest : public FullscreenAdTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideAdTest, HidesOrShowsBothBannersAndOrdersThemByTheLoad)
{
    const auto [loaded, hide] = GetParam();
    start();
    auto banner = networks->iadBanners[0];
    if (loaded) banner->loads();
    const auto& myAds = controller->myAdsView();
    // Sets the opposite state first, so the call under test has something to change.
    controller->hideAd(!hide);
    // A screen arrives on top, as the screen switcher adds it, then the area is set.
    auto screen = ui::View::make(ui::Rect{0, 0, 320, 480});
    controller->view()->addSubview(screen);
    // Read after the screen was added, so that only hideAd can alter it before the comparison.
    const int bannerPlace = order(banner);
    controller->hideAd(hide);

    EXPECT_EQ(myAds->isHidden(), hide);
    EXPECT_EQ(banner->isHidden(), hide);
    // With a loaded banner just the in-house view goes to the back. Without one both go there, the
    // network banner at 0 and the in-house view directly above it at 1.
    if (hide && loaded) {
        EXPECT_EQ(order(myAds), 0);
        EXPECT_EQ(order(banner), bannerPlace); // keeps its place in the order
    } else if (hide) {
        EXPECT_EQ(order(banner), 0);
        EXPECT_EQ(order(myAds), 1);
    } else if (loaded) {
        EXPECT_TRUE(isFrontmost(banner));
        EXPECT_EQ(order(myAds), order(banner) - 1); // in front of the screen, behind the banner
    } else {
        EXPECT_TRUE(isFrontmost(myAds)); // also in front of the screen
        EXPECT_LT(order(banner), order(myAds));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HideAdTest,
                         ::testing::Values(HideCase{false, true}, HideCase{true, true}, HideCase{false, false},
                                           HideCase{true, false}),
                         [](const ::testing::TestParamInfo<HideCase>& c) {
                             // GoogleTest needs a unique name of plain letters and digits for each
                             // case; {false, true} gives "HideNotLoaded".
                             return std::string(c.param.hide ? "Hide" : "Show") + (c.param.loaded ? "Loaded" : "NotLoaded");
                         });

TEST_F(FullscreenAdTest, ShowingAgainBringsANotYetLoadedBannerForwardAtItsFirstLoad)
{
    start();
    auto banner = networks->iadBanners[0];
    controller->hideAd(true);
    controller->hideAd(false);
    // Showing again leaves an unloaded banner behind, since it has nothing to display; its load
    // brings it to the front.
    EXPECT_FALSE(isFrontmost(banner));
    banner->loads();
    EXPECT_TRUE(isFrontmost(banner));
}

struct MoveCase {
    ui::Point offset;
    bool moves;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << "by (" << c.offset.x << ", " << c.offset.y << ")"; }

class AdjustAdPositionTest : public FullscreenAdTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AdjustAdPositionTest, MovesBothBannersOnlyWhileTheCentreStaysStrictlyInsideTheScreen)
{
    useDevice("tall"); // 320 x 568, the in-house banner centred at (160, 24)
    start();
    const auto [offset, moves] = GetParam();
    const ui::Point before = controller->myAdsView()->center();
    controller->adjustAdPosition(offset);
    // A refused move leaves the centre where it was and does not clamp it to the edge.
    const ui::Point expected = moves ? ui::Point{before.x + offset.x, before.y + offset.y} : before;
    EXPECT_EQ(controller->myAdsView()->center(), expected);
    // Compared with the in-house view's position, so this also checks that both banners share one
    // centre from the start.
    EXPECT_EQ(controller->bannerAd()->center(), expected);
}

// The pairs sit on either side of each edge. Across, 160 + 159 = 319 is inside 320, but 160 + 160
// = 320 lies on the edge and is refused. Down, 24 - 23 = 1 and 24 + 543 = 567 are inside 568,
// while 0 and 568 are not.
INSTANTIATE_TEST_SUITE_P(Offsets, AdjustAdPositionTest,
                         ::testing::Values(MoveCase{{100, 200}, true}, MoveCase{{159, 0}, true},
                                           MoveCase{{160, 0}, false}, MoveCase{{-159.5f, 0}, true},
                                           MoveCase{{-160, 0}, false}, MoveCase{{0, -23}, true},
                                           MoveCase{{0, -24}, false}, MoveCase{{0, 543}, true},
                                           MoveCase{{0, 544}, false}, MoveCase{{400, 600}, false}));

} // namespace
