#include <gtest/gtest.h>

#include <algorithm>

#include "game/ShellServices.h"
#include "kit/ads/MyAdsView.h"
#include "platform/clients/ads/MobFox.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "screens/BottomBannerAdDelegate.h"
#include "screens/RootViewController.h"
#include "tests/screens/StandInScreen.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

using screenstest::StandInScreen;
using screenstest::StandInScreens;

class AdGlueTest : public testsupport::ShellTest {
protected:
    void makeMenu(const std::string& device)
    {
        useDevice(device);
        screens = StandInScreens{};
        menu = std::make_shared<RootViewController>();
        screens.installOn(*menu);
        const auto size = ui::DeviceProfile::named(device)->screenSize;
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, size.width, size.height));
        window->addSubview(menu->view());
        window->makeKeyAndVisible();
    }

    // Gives the view's index among the menu's subviews, for comparing stacking order. A view that
    // is not there gives the number of subviews, one past the last index.
    std::size_t place(const std::shared_ptr<ui::View>& view) const
    {
        const auto& subviews = menu->view()->subviews();
        return static_cast<std::size_t>(std::find(subviews.begin(), subviews.end(), view) - subviews.begin());
    }
    // At least one screen must have been made. The record does not own the screens, so the result
    // is null once the newest one is gone.
    std::shared_ptr<StandInScreen> lastMade() const { return screens.made.back().screen.lock(); }
    std::shared_ptr<StandInScreen> openGame()
    {
        menu->toggleView(ScreenId::Game);
        runFor(1.0);
        return lastMade();
    }

    StandInScreens screens;
    std::shared_ptr<RootViewController> menu;
    std::shared_ptr<ui::Window> window;
};

TEST_F(AdGlueTest, OnlyATallPhoneHasTheBottomBanner)
{
    for (const char* device : {"phone", "tablet"}) {
        makeMenu(device);
        EXPECT_FALSE(menu->bottomBannerAd()) << device;
        EXPECT_FALSE(menu->bottomBannerAdDelegate()) << device;
        // A visit to the game and back must not bring a banner into being later on a device that
        // started without one.
        menu->toggleView(ScreenId::Game);
        runFor(1.0);
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
        EXPECT_FALSE(menu->bottomBannerAd()) << device;
    }
    makeMenu("tall");
    ASSERT_TRUE(menu->bottomBannerAd());
    ASSERT_TRUE(menu->myAdsView());
    EXPECT_EQ(menu->myAdsView()->center(), (ui::Point{160, 24}));
    EXPECT_EQ(menu->bottomBannerAd()->center(), (ui::Point{155, 539}));
    EXPECT_TRUE(menu->bottomBannerAd()->isHidden());
    EXPECT_EQ(menu->bottomBannerAd()->superview(), menu->view());
}

TEST_F(AdGlueTest, EachScreenShowsOrHidesTheAdAreas)
{
    makeMenu("tall");
    struct Case {
        ScreenId id;
        bool topShown;
        bool bottomShown;
    };
    const Case cases[] = {
        {ScreenId::Game, true, true},    {ScreenId::Help, true, true},   {ScreenId::Select, true, true},
        {ScreenId::Scores, false, false}, {ScreenId::Awards, false, false},
    };
    for (const auto& c : cases) {
        // The checks follow at once, before runFor, so the ad areas must already be right when the
        // transition starts and not just when it ends. An area that is not shown must also lie
        // below the new screen, while the bottom banner stays the last subview throughout.
        menu->toggleView(c.id);
        const auto screen = lastMade()->view();
        const auto top = menu->myAdsView();
        const auto bottom = menu->bottomBannerAd();
        EXPECT_EQ(!top->isHidden(), c.topShown) << static_cast<int>(c.id);
        EXPECT_EQ(!bottom->isHidden(), c.bottomShown) << static_cast<int>(c.id);
        if (c.topShown) EXPECT_GT(place(top), place(screen)) << static_cast<int>(c.id);
        else EXPECT_LT(place(top), place(screen)) << static_cast<int>(c.id);
        EXPECT_EQ(place(bottom), menu->view()->subviews().size() - 1) << static_cast<int>(c.id);
        runFor(1.0);

        menu->toggleView(ScreenId::Menu);
        EXPECT_FALSE(top->isHidden());
        EXPECT_TRUE(bottom->isHidden());
        EXPECT_EQ(place(bottom), menu->view()->subviews().size() - 1);
        runFor(1.0);
    }
}

TEST_F(AdGlueTest, AnAdPausesAndResumesOnlyAGameInView)
{
    makeMenu("tall");
    // From the menu, and from another screen: only the base's state.
    menu->adPressed();
    EXPECT_TRUE(menu->adShowing());
    menu->adDismissed();
    EXPECT_FALSE(menu->adShowing());
    menu->toggleView(ScreenId::Scores);
    runFor(1.0);
    menu->adPressed();
    menu->adDismissed();
    for (const auto& made : screens.made) {
        const auto screen = made.screen.lock();
        EXPECT_EQ(screen->count("pauseGame") + screen->count("resumeGame"), 0);
    }
    menu->toggleView(ScreenId::Menu);
    runFor(1.0);

    auto game = openGame();
    std::vector<std::pair<std::string, bool>> told; // each call with the ad state at that moment
    // Taking the state inside the event shows the order: adShowing is already true when the game
    // is told to pause, and already false when it is told to resume.
    game->onEvent = [&](const std::string& event) { told.emplace_back(event, menu->adShowing()); };
    menu->adPressed();
    menu->adDismissed();
    EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"pauseGame", true}, {"resumeGame", false}}));
    game->onEvent = nullptr;

    // A game whose view has left (curling away) is not touched.
    menu->toggleView(ScreenId::Menu);
    // Counted after the switch, so events from leaving the game are not held against the ad. The
    // loop has not run since, so the game screen is still on its way out.
    const auto before = game->events.size();
    menu->adPressed();
    menu->adDismissed();
    EXPECT_EQ(game->events.size(), before);
}

TEST_F(AdGlueTest, TheBottomBannerTellsTheMenuThatMadeIt)
{
    makeMenu("tall");
    auto game = openGame();
    auto& delegate = *menu->bottomBannerAdDelegate();
    auto& banner = *menu->bottomBannerAd();
    EXPECT_EQ(delegate.publisherIdForMobFoxBannerView(banner), menu->MobFoxAppID());
    EXPECT_EQ(menu->publisherIdForMobFoxBannerView(banner), menu->MobFoxAppID());
    EXPECT_FALSE(menu->MobFoxAppID().empty());

    delegate.mobfoxBannerViewActionWillPresent(banner);
    EXPECT_TRUE(menu->adShowing());
    EXPECT_EQ(game->events.back(), "pauseGame");
    delegate.mobfoxBannerViewActionDidFinish(banner);
    EXPECT_FALSE(menu->adShowing());
    EXPECT_EQ(game->events.back(), "resumeGame");

    // Loads and failures change nothing.
    const auto told = game->events.size();
    delegate.mobfoxBannerViewDidLoadMobFoxAd(banner);
    delegate.mobfoxBannerViewDidFailToReceiveAdWithError(banner, ads::AdError{});
    EXPECT_EQ(game->events.size(), told);
    EXPECT_FALSE(menu->adShowing());

    // A banner delegate whose menu is gone does nothing.
    std::weak_ptr<RootViewController> gone;
    {
        // The only owner ends with this block, so the weak pointer handed to the delegate below
        // has already expired.
        const auto other = std::make_shared<RootViewController>();
        gone = other;
    }
    BottomBannerAdDelegate orphan(gone);
    EXPECT_EQ(orphan.publisherIdForMobFoxBannerView(banner), "");
    orphan.mobfoxBannerViewActionWillPresent(banner);
    EXPECT_FALSE(menu->adShowing());
    EXPECT_EQ(game->events.size(), told);
}

TEST_F(AdGlueTest, IdsComeFromTheSettingsAndTheInHouseBannerLeavesThisGameOut)
{
    // Set before the menu is made, so the ids hold whether they are read at construction or on
    // demand.
    fnd::Settings::shared().set("ads.admob.unitId", "0123456789abcde");
    fnd::Settings::shared().set("ads.mobfox.appId", "0123456789abcdef0123456789abcdef");
    fnd::Settings::shared().set("ads.greystripe.appId", "01234567-89ab-cdef-0123-456789abcdef");
    makeMenu("tall");
    EXPECT_EQ(menu->AdMobAdUnitID(), "0123456789abcde");
    EXPECT_EQ(menu->MobFoxAppID(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(menu->greystripeAppId(), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(menu->MyAdsExcludeID(), "tavrel");
    const auto& rows = menu->myAdsView()->adsArray();
    EXPECT_EQ(rows.size(), 15u);
    // Leaving out this game takes away the banners of both its editions, the full and the lite
    // image, and fifteen rows remain.
    for (const auto& row : rows) {
        EXPECT_NE(row.imgName(), "tavro_ad.png");
        EXPECT_NE(row.imgName(), "tavrolite_ad.png");
    }
}

TEST_F(AdGlueTest, TheInHouseBannerRotatesEveryEightSecondsOnTheMenu)
{
    makeMenu("tall");
    const auto banner = menu->myAdsView();
    const std::string first = banner->adsImage()->imageName();
    // The two runs stop at 7.9 and 8.1 seconds, on either side of the change, so a turn that comes
    // early or late fails.
    runFor(7.9);
    EXPECT_EQ(banner->adsImage()->imageName(), first);
    runFor(0.2);
    EXPECT_NE(banner->adsImage()->imageName(), first);
}

} // namespace

namespace {

TEST_F(AdGlueTest, TheGameReachesTheTopAdAreaAndTheFullScreenAdThroughItsShell)
{
    makeMenu("tall");
    openGame();
    // Seen through the interface the game uses, to show that hideAd reaches the top area alone.
    game::AdControls& shell = *menu;
    const auto top = menu->myAdsView();
    shell.hideAd(true);
    EXPECT_TRUE(top->isHidden());
    EXPECT_FALSE(menu->bottomBannerAd()->isHidden()); // the bottom banner is not the game's
    shell.hideAd(false);
    EXPECT_FALSE(top->isHidden());
    // On a phone the first turn is iAd's, which has no full-screen ad to present.
    EXPECT_FALSE(shell.showFullscreenAd());
}

} // namespace
