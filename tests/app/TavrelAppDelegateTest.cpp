/*
 * Launches the application delegate on the test backend and checks what it connects: the window
 * and menu for the device, the game screen with the operations handed to it, the store links, the
 * log lines for platform deliveries, the app finder and the rating question. The application, the
 * settings and the user defaults are shared objects. A test that launches more than once therefore
 * resets the application in between, and values that a launch depends on are set before it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/TavrelAppDelegate.h"
#include "game/MainViewController.h"
#include "kit/promo/AppFinder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Window.h"
#include "screens/RootViewController.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

class TavrelAppDelegateTest : public testsupport::ShellTest {
protected:
    std::shared_ptr<app::TavrelAppDelegate> launch()
    {
        auto delegate = std::make_shared<app::TavrelAppDelegate>();
        // Not an ASSERT, since those need a function that returns void. After a failed launch the
        // test goes on with the delegate as it is.
        EXPECT_TRUE(backend->launch(delegate));
        return delegate;
    }

    std::vector<std::string> logged(const std::function<void()>& action)
    {
        std::vector<std::string> lines;
        // The sink writes into a local vector by reference, so it must be taken away before this
        // function returns; a line logged later would go to a vector that no longer exists. Only
        // lines logged while the action runs are collected.
        fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
        action();
        fnd::setLogSink(nullptr);
        return lines;
    }
};

TEST_F(TavrelAppDelegateTest, LaunchPutsTheMenuIntoTheWindowOfTheDevice)
{
    for (const char* device : {"phone", "tall", "tablet"}) {
        // The order counts: the reset clears the way for another launch, and the device must be
        // chosen before launch() because the window takes its size from the screen.
        ui::Application::shared().reset();
        useDevice(device);
        const auto delegate = launch();
        const auto size = ui::DeviceProfile::named(device)->screenSize;
        ASSERT_TRUE(delegate->window()) << device;
        EXPECT_EQ(delegate->window()->frame(), ui::Rect(0, 0, size.width, size.height)) << device;
        EXPECT_TRUE(delegate->window()->isKeyWindow()) << device;
        ASSERT_TRUE(delegate->rootVC()) << device;
        EXPECT_EQ(delegate->rootVC()->view()->superview(), delegate->window()) << device;
        EXPECT_EQ(delegate->rootVC()->view()->frame(), delegate->window()->bounds()) << device;
        // Also shows that after a repeated launch shared() gives the newest delegate, not the
        // first.
        EXPECT_EQ(app::TavrelAppDelegate::shared(), delegate) << device;
    }
}

TEST_F(TavrelAppDelegateTest, TheGameScreenIsGivenTheMenusServicesAndTheDelegatesOperations)
{
    const auto delegate = launch();
    const auto menu = delegate->rootVC();
    // Lets the loop run for 1.0 so that the change of screens can finish before mainVC() is read.
    // The cast gives null if another kind of screen, or none, is up.
    const auto openGame = [&] {
        menu->toggleView(ScreenId::Game);
        runFor(1.0);
        return std::dynamic_pointer_cast<game::MainViewController>(menu->mainVC());
    };
    auto screen = openGame();
    ASSERT_TRUE(screen);
    // The delegate's full-edition operation, after the menu's button sound.
    auto mark = soundMark();
    // Discards what was opened so far, since the list below is compared whole and must hold just
    // the link from this click.
    backend->takeURLsOpened();
    screen->fullVersionBtnClicked();
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{delegate->getFullVersionAppLink()});
    // The menu's sound switch mutes the game; the game switches back to the menu.
    screen->pauseGame();
    menu->soundOnOffBtnClicked();
    // Marked after the sound switch was pressed, so that a sound from that press is not counted
    // against the exit button.
    mark = soundMark();
    screen->exitBtnClicked();
    EXPECT_TRUE(soundsSince(mark).empty());
    runFor(1.0);
    EXPECT_FALSE(menu->mainVC());
    // Once the menu has dropped the screen, `screen` should be the last strong reference. If the
    // menu or the delegate formed a cycle of strong references with the screen, it would outlive
    // the reset and the weak pointer would not expire.
    std::weak_ptr<game::MainViewController> left = screen;
    screen.reset();
    EXPECT_TRUE(left.expired()); // the screen holds the menu and the delegate weakly
}

TEST_F(TavrelAppDelegateTest, TheFullEditionLinkFollowsTheOSVersion)
{
    // Host and id are fixed here so that the expected links can be written out in full.
    fnd::Settings::shared().set("store.host", "store.example.net");
    fnd::Settings::shared().set("store.id.full", "555000111");
    const auto delegate = launch();
    // Installed after the launch on purpose: the same delegate gives a web link for 6.1 and an
    // itms-apps link for 7.0.4, so the link is worked out at each call and not kept from launch.
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"), "6.1");
    EXPECT_EQ(delegate->getFullVersionAppLink(),
              "http://store.example.net/WebObjects/MZStore.woa/wa/viewSoftware?id=555000111&mt=8");
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"), "7.0.4");
    EXPECT_EQ(delegate->getFullVersionAppLink(), "itms-apps://store.example.net/app/id555000111");
    delegate->getFullVersionApp();
    // The list holds a single entry, so asking for the link twice above opened nothing; only
    // getFullVersionApp() did.
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{"itms-apps://store.example.net/app/id555000111"});
}

TEST_F(TavrelAppDelegateTest, PlatformDeliveriesAreLogged)
{
    const auto delegate = launch();
    auto& app = ui::Application::shared();
    std::vector<std::uint8_t> token(32);
    // Gives 07, 0f, 17 and so on up to 31 * 8 + 7 = 255, or ff. All 32 bytes differ, so a lost or
    // swapped byte shows in the logged text, which puts a space after every four bytes.
    for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<std::uint8_t>(i * 8 + 7);
    ui::LocalNotification reminder;
    // Only userInfo is set. The missing alert text is what brings out the fifth line from four
    // deliveries.
    reminder.userInfo = nlohmann::json{{"interval", 3}};
    const auto lines = logged([&] {
        delegate->didRegisterForRemoteNotificationsWithDeviceToken(app, token);
        delegate->didFailToRegisterForRemoteNotificationsWithError(app, ui::Error{"push", 3, "switched off"});
        delegate->didReceiveRemoteNotification(app, {{"aps", {{"alert", "Hi"}}}});
        delegate->didReceiveLocalNotification(app, reminder);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Did register for push notifications with dev token: <070f171f 272f373f 474f575f 676f777f "
                         "878f979f a7afb7bf c7cfd7df e7eff7ff>",
                         "Error in push notification registration. Error: push 3: switched off",
                         R"(app did receive remote notification: {"aps":{"alert":"Hi"}})",
                         R"(app did receive local notification: {"interval":3})",
                         // A reminder while the application is in use shows its alert text; this one has none.
                         R"(No alert could be found in the push notification: {"interval":3})",
                     }));
}

TEST_F(TavrelAppDelegateTest, LaunchMakesTheFinderForTheWholeScreenBeforeTheMenuTakesIt)
{
    struct Case {
        const char* device;
        ui::Point center; // of a 52 x 72 point finder (its 52 point picture and 20 points to hop)
        ui::Transform transform;
    };
    // The centre is the bottom right corner less half the finder's size and a margin. On the phone
    // that is 320 - 26 - 10 = 284 across and 480 - 36 - 5 = 439 down. On the tablet it is 948
    // down, and half the doubled height adds 72, which ends at 1020, 4 points above the edge at
    // 1024.
    const Case cases[] = {
        {"phone", {320 - 26 - 10, 480 - 36 - 5}, ui::Transform::identity()},
        {"tall", {320 - 26 - 10, 568 - 36 - 5}, ui::Transform::identity()},
        {"tablet", {768 - 26 - 80, 1024 - 36 - 40}, ui::Transform::makeScale(2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ui::Application::shared().reset();
        useDevice(c.device);
        const auto delegate = launch();
        const auto finder = delegate->appFinder();
        ASSERT_TRUE(finder);
        EXPECT_EQ(finder->superview(), delegate->rootVC()->view());
        const auto size = ui::DeviceProfile::named(c.device)->screenSize;
        EXPECT_EQ(finder->containerFrm(), ui::Rect(0, 0, size.width, size.height));
        // The bounds leave out the transform, so the size is the same on the tablet, where the
        // finder is drawn at twice the size.
        EXPECT_EQ(finder->bounds().size, (ui::Size{52, 72}));
        // Shown at twice its size on a tablet, it still keeps clear of the screen's bottom edge.
        EXPECT_LT(c.center.y + c.transform.d * finder->bounds().size.height / 2, size.height);
        EXPECT_EQ(finder->center(), c.center);
        EXPECT_EQ(finder->transform(), c.transform);
        EXPECT_EQ(finder->internalAppName(), "rerorevare");
        EXPECT_EQ(finder->nagCount(), 2);
    }
}

TEST_F(TavrelAppDelegateTest, EveryLaunchCountsForTheRatingSolicitorAndTheEighthAsksOverTheMenu)
{
    // The key is built from the store id in the settings, so the count belongs to that one id.
    const std::string counter = fnd::Settings::shared().string("store.id.lite") + "_usage";
    launch();
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(counter), 1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    ui::Application::shared().reset();
    // Stands for seven earlier launches, so the next launch is the eighth.
    fnd::UserDefaults::standard().setInteger(7, counter);
    const auto delegate = launch();
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), 888);
    EXPECT_EQ(alerts[0]->title(), "Rate TAVRO Lite");
    EXPECT_EQ(alerts[0]->superview(), delegate->window()); // shown before the window was key
    // The launch that asks leaves the stored count at 7 instead of raising it to 8.
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(counter), 7);
}

TEST_F(TavrelAppDelegateTest, TheMenusMoreGamesButtonOpensTheMakersAppsWithoutClickOrAlert)
{
    const auto delegate = launch();
    const auto mark = soundMark();
    // Triggers the button's own actions, so its connection to the finder is tested too, not just
    // the finder's link.
    delegate->rootVC()->moreGamesBtn()->sendActions();
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{delegate->appFinder()->getMoreGamesLink()});
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(backend->urlsOpened().at(0).rfind("http://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/search?", 0), 0u);
    EXPECT_TRUE(soundsSince(mark).empty());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(delegate->appFinder()->paused());
}

} // namespace
