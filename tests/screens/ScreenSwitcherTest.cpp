#include <gtest/gtest.h>

#include "kit/ads/MyAdsView.h"
#include "platform/clients/ads/MobFox.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "screens/RootViewController.h"
#include "tests/screens/StandInScreen.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

using screenstest::StandInScreen;
using screenstest::StandInScreens;

class ScreenSwitcherTest : public testsupport::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        makeMenu();
    }

    void makeMenu()
    {
        // Assignment empties the record of made screens but leaves the object at the same address.
        // The factories installed below capture that address, so the object must not be moved or
        // replaced while the menu lives.
        screens = StandInScreens{};
        menu = std::make_shared<RootViewController>();
        screens.installOn(*menu);
        // The window keeps this size even when a test changes the device. The layout test expects
        // an arriving screen's frame to follow the device's screen size instead.
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
        window->addSubview(menu->view());
        window->makeKeyAndVisible();
    }

    // Needs at least one screen made, since back() on an empty list is undefined. The result is
    // null once the screen has been freed, and while a caller holds it the screen cannot be freed.
    std::shared_ptr<StandInScreen> lastMade() const { return screens.made.back().screen.lock(); }

    // The screens' controllers that exist, in the switcher's order.
    std::vector<const ui::ViewController*> existing() const
    {
        // Raw pointers, so that listing the controllers does not prolong their lives. They serve
        // only for comparing identity and must not be followed after a later runFor.
        std::vector<const ui::ViewController*> out;
        for (const auto* vc : {menu->mainVC().get(), menu->scoresVC().get(), menu->helpVC().get(),
                               menu->awardsVC().get(), menu->selectVC().get()})
            if (vc) out.push_back(vc);
        return out;
    }

    // The screen views in the menu's view.
    std::size_t screenViewsShown() const
    {
        // A screen counts while it is alive, has loaded its view and that view's parent is the
        // menu's own. The conditions stand in this order so that view() is not asked of a freed
        // screen or of one whose view is not loaded.
        std::size_t n = 0;
        for (const auto& made : screens.made)
            if (auto s = made.screen.lock(); s && s->isViewLoaded() && s->view()->superview() == menu->view()) ++n;
        return n;
    }

    // Declared before the menu so that it is destroyed after it: the menu's factories point into
    // this record.
    StandInScreens screens;
    std::shared_ptr<RootViewController> menu;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ScreenSwitcherTest, AScreenArrivesWithACurlUpAndIsToldAfterIt)
{
    menu->toggleView(ScreenId::Help);
    auto help = lastMade();
    ASSERT_TRUE(help);
    EXPECT_EQ(menu->helpVC().get(), help.get());
    EXPECT_EQ(menu->activeVC().get(), static_cast<game::IVCCallback*>(help.get()));
    // All three calls have come before any time has run; only activateTouch waits for the curl.
    EXPECT_EQ(help->events, (std::vector<std::string>{"viewDidLoad", "viewWillAppear", "viewDidAppear"}));
    EXPECT_EQ(help->view()->superview(), menu->view());
    EXPECT_EQ(help->view()->frame(), ui::Rect(0, 0, 320, 568));
    const auto* curl = menu->view()->runningTransition();
    ASSERT_TRUE(curl);
    EXPECT_EQ(curl->kind, ui::TransitionKind::CurlUp);
    EXPECT_EQ(curl->duration, 1.0);

    // The two steps fall on either side of the one-second end: nothing at 0.99, one call by 1.01.
    // The long wait that follows shows that the call is not repeated.
    runFor(0.99);
    EXPECT_EQ(help->count("activateTouch"), 0);
    runFor(0.02);
    EXPECT_EQ(help->count("activateTouch"), 1);
    runFor(5.0);
    EXPECT_EQ(help->count("activateTouch"), 1);
}

TEST_F(ScreenSwitcherTest, TheLeavingScreenLivesUntilTheEndOfItsCurl)
{
    menu->toggleView(ScreenId::Help);
    runFor(1.0);
    auto help = lastMade();
    menu->toggleView(ScreenId::Select);
    auto select = lastMade();
    // The leaving screen is told of its disappearance when the next curl starts, not when it ends,
    // so both disappear calls are already here while its controller still exists.
    EXPECT_EQ(help->events, (std::vector<std::string>{"viewDidLoad", "viewWillAppear", "viewDidAppear",
                                                      "activateTouch", "viewWillDisappear", "viewDidDisappear"}));
    EXPECT_EQ(select->events, (std::vector<std::string>{"viewDidLoad", "viewWillAppear", "viewDidAppear"}));
    // Two controllers exist but only one view is shown: the old view leaves the menu's view at
    // once, while its controller stays until the curl is over.
    EXPECT_EQ(existing(), (std::vector<const ui::ViewController*>{help.get(), select.get()}));
    EXPECT_EQ(screenViewsShown(), 1u);

    const std::weak_ptr<StandInScreen> helpGone = help;
    // The test's own pointer has to go first, or the screen would outlive the curl whatever the
    // menu did. From here only the menu can keep it alive: still at 0.5 seconds, no longer at 1.0.
    help.reset();
    runFor(0.5);
    EXPECT_FALSE(helpGone.expired());
    runFor(0.5);
    EXPECT_TRUE(helpGone.expired());
    EXPECT_EQ(existing(), (std::vector<const ui::ViewController*>{select.get()}));
    EXPECT_EQ(select->count("activateTouch"), 1);
}

TEST_F(ScreenSwitcherTest, BackToTheMenuWithACurlDownFreesTheScreenAndTellsNoOne)
{
    menu->toggleView(ScreenId::Awards);
    runFor(1.0);
    // Kept weakly from the start, so the temporary from lastMade does not hold the screen past
    // this line.
    std::weak_ptr<StandInScreen> awards = lastMade();
    const auto attract = menu->timer();
    // While a screen is up the menu has no attract timer; the way back below must start one.
    EXPECT_FALSE(attract);

    menu->toggleView(ScreenId::Menu);
    EXPECT_FALSE(menu->activeVC());
    EXPECT_EQ(menu->view()->runningTransition()->kind, ui::TransitionKind::CurlDown);
    EXPECT_TRUE(menu->timer());
    // The screen can still be locked here because the curl down has only begun. With no active
    // screen left, nobody is told when that curl ends.
    EXPECT_EQ(awards.lock()->events.back(), "viewDidDisappear");
    EXPECT_EQ(screenViewsShown(), 0u);
    runFor(1.0);
    EXPECT_TRUE(awards.expired());
    EXPECT_TRUE(existing().empty());
}

TEST_F(ScreenSwitcherTest, MenuOrAnyUnknownIdWhileTheMenuIsShownCurlsDownOverIt)
{
    for (const auto id : {ScreenId::Menu, static_cast<ScreenId>(6), static_cast<ScreenId>(-1)}) {
        // Read before the toggle, because the same call gives a different timer afterwards. The
        // old one must be invalidated, or two attract cycles would run side by side.
        const auto before = menu->timer();
        menu->toggleView(id);
        EXPECT_EQ(menu->view()->runningTransition()->kind, ui::TransitionKind::CurlDown);
        EXPECT_TRUE(menu->timer());
        EXPECT_NE(menu->timer(), before); // a new attract cycle
        EXPECT_FALSE(before->isValid());
        EXPECT_FALSE(menu->myAdsView()->isHidden());
        EXPECT_TRUE(menu->bottomBannerAd()->isHidden());
        runFor(1.0);
        EXPECT_TRUE(screens.made.empty());
        EXPECT_FALSE(menu->activeVC());
    }
}

TEST_F(ScreenSwitcherTest, AnUnknownIdFromAScreenGoesBackToTheMenu)
{
    // Both curls finish in each round, so the second id also starts from a menu without screens.
    for (const auto id : {static_cast<ScreenId>(6), static_cast<ScreenId>(-1)}) {
        menu->toggleView(ScreenId::Scores);
        runFor(1.0);
        menu->toggleView(id);
        runFor(1.0);
        EXPECT_TRUE(existing().empty()) << static_cast<int>(id);
        EXPECT_EQ(screenViewsShown(), 0u);
    }
}

// A request for a screen whose controller exists acts as a way back to the menu, even while that
// screen is still arriving. Only the first request reaches the factory, so one screen is made.
TEST_F(ScreenSwitcherTest, AskingForAScreenThatExistsTakesItAwayInstead)
{
    menu->toggleView(ScreenId::Game);
    auto game = lastMade();
    runFor(0.5);
    menu->toggleView(ScreenId::Game); // a second request during the curl up
    EXPECT_EQ(screens.made.size(), 1u);
    EXPECT_EQ(menu->view()->runningTransition()->kind, ui::TransitionKind::CurlDown);
    EXPECT_EQ(screenViewsShown(), 0u);
    const std::weak_ptr<StandInScreen> gone = game;
    game.reset();
    runFor(1.0);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(existing().empty());
}

TEST_F(ScreenSwitcherTest, ACutShortCurlTellsOnlyTheScreenOfTheCurlThatEnds)
{
    menu->toggleView(ScreenId::Help);
    auto help = lastMade();
    runFor(0.5);
    menu->toggleView(ScreenId::Select);
    auto select = lastMade();
    // The first curl began at 0 and would have ended at 1.0; the second began at 0.5 and ends at
    // 1.5. At 1.0 neither screen may be told, and at 1.5 only the one that stayed.
    runFor(0.5); // the first curl's own end has passed
    EXPECT_EQ(help->count("activateTouch"), 0);
    EXPECT_EQ(select->count("activateTouch"), 0);
    runFor(0.5);
    EXPECT_EQ(select->count("activateTouch"), 1);
    EXPECT_EQ(help->count("activateTouch"), 0);
    // The test still holds the help screen, but this list asks the menu, which has let go of it.
    EXPECT_EQ(existing(), (std::vector<const ui::ViewController*>{select.get()}));
}

// Leaving frees the screen, so no state carries over to the next visit: three rounds call the
// factory three times and leave three expired pointers.
TEST_F(ScreenSwitcherTest, EveryArrivalMakesTheScreenAfresh)
{
    for (int round = 0; round < 3; ++round) {
        menu->toggleView(ScreenId::Game);
        runFor(1.0);
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
    ASSERT_EQ(screens.made.size(), 3u);
    for (const auto& made : screens.made) EXPECT_TRUE(made.screen.expired());
}

TEST_F(ScreenSwitcherTest, ScreensGetTheLayoutFileOfTheDevice)
{
    struct Case {
        const char* device;
        ScreenId id;
        const char* layout;
    };
    // On the tall device only the game and help have a layout of their own with the -568h suffix;
    // the other screens use the plain name. The phone rows use plain names and the tablet rows add
    // -iPad.
    const Case cases[] = {
        {"tall", ScreenId::Game, "MainViewController-568h"},   {"tall", ScreenId::Help, "HelpViewController-568h"},
        {"tall", ScreenId::Scores, "ScoresViewController"},    {"tall", ScreenId::Awards, "AwardsViewController"},
        {"tall", ScreenId::Select, "SelectViewController"},    {"phone", ScreenId::Game, "MainViewController"},
        {"phone", ScreenId::Help, "HelpViewController"},       {"tablet", ScreenId::Game, "MainViewController-iPad"},
        {"tablet", ScreenId::Help, "HelpViewController-iPad"}, {"tablet", ScreenId::Scores, "ScoresViewController-iPad"},
        {"tablet", ScreenId::Select, "SelectViewController-iPad"},
    };
    for (const auto& c : cases) {
        // The menu is not rebuilt for the new device, so the layout name has to be chosen at each
        // switch and not once when the menu is made.
        useDevice(c.device);
        menu->toggleView(c.id);
        EXPECT_EQ(lastMade()->requestedLayout, c.layout) << c.device;
        const auto size = ui::DeviceProfile::named(c.device)->screenSize;
        EXPECT_EQ(lastMade()->view()->frame(), ui::Rect(0, 0, size.width, size.height)) << c.device;
        runFor(1.0);
        // Each row ends on the menu with its curl finished. A screen left over would change what
        // the next toggle does.
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
}

TEST_F(ScreenSwitcherTest, AScreenThatIsNotBuiltLeavesThePlayerOnTheMenu)
{
    std::vector<std::string> lines;
    // The sink writes to a local list through a reference, so it is taken off again before the
    // test returns.
    fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
    menu->setScreenFactory(ScreenId::Scores, nullptr);
    menu->toggleView(ScreenId::Scores);
    fnd::setLogSink(nullptr);
    EXPECT_FALSE(menu->scoresVC());
    EXPECT_EQ(menu->view()->runningTransition()->kind, ui::TransitionKind::CurlDown);
    // The message carries the id's number, which for the scores screen is 3.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No screen is built for screen 3"), lines.end());
}

TEST_F(ScreenSwitcherTest, WhileHelpAndTheThemeChoiceAreNotBuiltPlayGoesOnToTheGame)
{
    std::vector<std::string> lines;
    fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
    menu->setScreenFactory(ScreenId::Help, nullptr);
    // An id without a factory can lead on to another screen. Help goes to the theme choice, and
    // with that missing too, in the second half, on to the game: 2 steps from one request.
    menu->toggleView(ScreenId::Help);
    EXPECT_FALSE(menu->helpVC());
    EXPECT_EQ(screens.made.back().id, ScreenId::Select); // help leads on to the theme choice
    runFor(1.0);
    menu->toggleView(ScreenId::Menu);
    runFor(1.0);

    menu->setScreenFactory(ScreenId::Select, nullptr);
    menu->toggleView(ScreenId::Help);
    fnd::setLogSink(nullptr);
    EXPECT_EQ(screens.made.back().id, ScreenId::Game);
    EXPECT_TRUE(menu->mainVC());
    EXPECT_EQ(menu->activeVC().get(), static_cast<game::IVCCallback*>(lastMade().get()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No screen is built for screen 5: on to screen 1"), lines.end());

    // A scores screen that is not built still leaves the player on the menu.
    runFor(1.0);
    menu->setScreenFactory(ScreenId::Scores, nullptr);
    menu->toggleView(ScreenId::Scores);
    EXPECT_FALSE(menu->scoresVC());
}

} // namespace
