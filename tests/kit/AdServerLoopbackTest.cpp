/*
 * Runs the ad controller in a window on the test's run loop, once against a loopback ad server and
 * once with no ad host set. The first test goes through a banner load, a tap into the ad and out
 * again, and then the tablet's interstitial, checking callbacks, view tree and server requests on
 * the way. The second lets the networks take their turns and fail, with the in-house banner
 * staying in front. Device and settings are put in place before the controller is made, because
 * its window takes the screen's size at that moment.
 */
#include <gtest/gtest.h>

#include "kit/ads/MyAdsView.h"
#include "platform/clients/ads/AdScreen.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/kit/AdTestSupport.h"
#include "tests/platform/clients/LoopbackAdServer.h"

namespace {

using adserver::runLoopUntil;

// The controller with the real ad-network clients.
class AdServerLoopbackTest : public adtest::AdTest {
protected:
    // The point is in window coordinates. Callers pass centers taken from view frames, which match
    // as long as the view's superview starts at the window's origin.
    void tap(ui::Point point)
    {
        window->touchBegan(point);
        window->touchEnded(point);
    }
    // Null both when nothing is presented and when the presented controller is of another type, so
    // callers check the result before use.
    std::shared_ptr<ads::AdScreenController> presentedAdScreen() const
    {
        return std::dynamic_pointer_cast<ads::AdScreenController>(controller->presentedViewController());
    }
    void closeAdScreen()
    {
        auto screen = presentedAdScreen();
        // A fatal assertion leaves just this helper: the test that called it goes on and fails at
        // its own checks.
        ASSERT_TRUE(screen);
        tap(screen->closeButton()->frame().center());
    }

    // Outlives TearDown(), since the fixture's members are destroyed after it has run; the window
    // is therefore let go before this reference is.
    std::shared_ptr<adtest::TestAdController> controller;
};

TEST_F(AdServerLoopbackTest, ABannerLoadsIsEnteredAndLeftAndAFullScreenAdIsPresentedAndClosed)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer("/iad/banner", {200, adserver::adReply("glimble_ad.png", "https://ads.example.net/click/1")});
    server.answer("/iad/interstitial", {200, adserver::adReply("orbisk_ad.png", "https://ads.example.net/click/2")});
    fnd::Settings::shared().set("ads.iad.host", server.host());
    // Has to come before makeController(), which reads the screen bounds for the window; the
    // banner's width of 768 below depends on it.
    useDevice("tablet");
    controller = makeController();
    controller->initializeAd();

    ASSERT_TRUE(runLoopUntil([&] { return controller->isAdLoaded(); }));
    EXPECT_TRUE(logged("Ad loaded 0 hidden(0)"));
    auto banner = controller->bannerAd();
    EXPECT_EQ(banner->className(), "IAdBannerView");
    EXPECT_EQ(banner->frame(), (ui::Rect{0, 15, 768, 66}));
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(banner->subviews().at(0));
    // Checked together, because the name is read through both pointers on the next line.
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->name(), "glimble_ad.png");

    // Entering the ad: its own screen covers the window; leaving it comes back.
    tap(controller->myAdsView()->center());
    auto screen = presentedAdScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->content().clickURL, "https://ads.example.net/click/1");
    EXPECT_EQ(screen->view()->superview(), window);
    EXPECT_EQ(controller->pressed, 1);
    EXPECT_TRUE(controller->adShowing());
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty()); // the network's banner took the tap
    closeAdScreen();
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    // The local pointer keeps the dismissed screen alive, so its view can still be asked for a
    // superview.
    EXPECT_EQ(screen->view()->superview(), nullptr);
    EXPECT_EQ(controller->dismissed, 1);
    EXPECT_FALSE(controller->adShowing());

    // The tablet's interstitial.
    auto interstitial = std::dynamic_pointer_cast<ads::iad::InterstitialAd>(controller->fullscreenAd());
    ASSERT_TRUE(interstitial);
    ASSERT_TRUE(runLoopUntil([&] { return interstitial->isLoaded(); }));
    EXPECT_TRUE(controller->showFullscreenAd());
    auto fullscreen = presentedAdScreen();
    ASSERT_TRUE(fullscreen);
    EXPECT_EQ(fullscreen->content().image, "orbisk_ad.png");
    EXPECT_TRUE(controller->adShowing());
    // The controller has already put another object in place of the shown one. Holding the old one
    // here keeps its address in use, so the comparison cannot be fooled by a reused address.
    EXPECT_NE(controller->fullscreenAd(), interstitial);
    EXPECT_FALSE(interstitial->isLoaded()); // used up
    closeAdScreen();
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    EXPECT_FALSE(controller->adShowing());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

    const auto requests = server.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/iad/banner"), 1);
    // At least one rather than exactly one, as the object that replaced the shown interstitial may
    // have asked as well.
    EXPECT_GE(std::count(requests.begin(), requests.end(), "/iad/interstitial"), 1);
}

TEST_F(AdServerLoopbackTest, WithoutHostsEveryNetworkFailsCleanlyAndTheInHouseBannerShows)
{
    controller = makeController();
    controller->initializeAd();
    const auto& myAds = controller->myAdsView();
    // Takes a point on the loop's clock, not a duration, so the calls below have to go upwards.
    const auto at = [](double time) { fnd::RunLoop::main().runUntil(time); };
    std::vector<std::string> expected{"Loading ad 0", "Ad 0 fetched failed (error no ad server is set)", "Ad error 0"};
    // The log is emptied at 30, 75, 120 and 165 s. These checks are 45 s apart, and each finds the
    // lines of a single network's turn.
    at(30);
    EXPECT_EQ(takeLog(), expected);
    EXPECT_TRUE(isFrontmost(myAds));

    at(75);
    expected = {"Loading ad 1", "Ad 1 fetched failed (error no ad server is set)", "Ad error 1"};
    EXPECT_EQ(takeLog(), expected);
    EXPECT_TRUE(isFrontmost(myAds));

    at(120);
    // Both Greystripe objects fetch 2 s into the turn; each failure ends the turn again.
    expected = {"Loading ad 2", "Ad 2 fetched failed (error 2)", "Ad error 2", "Ad 2 fetched failed (error 2)", "Ad error 2"};
    EXPECT_EQ(takeLog(), expected);
    EXPECT_TRUE(isFrontmost(myAds));

    at(165);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Loading ad 3", "Ad error 3"}));
    EXPECT_TRUE(isFrontmost(myAds));
    EXPECT_FALSE(controller->showFullscreenAd()); // the video interstitial has nothing

    // After networks 0 to 3 have failed, the turn is back at the first one.
    at(185);
    EXPECT_EQ(controller->adType(), kit::AdViewController::kIAd);

    // A tap on the area reaches the in-house banner through the empty network banner.
    tap(myAds->center());
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
}

} // namespace
