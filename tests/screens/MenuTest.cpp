#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "screens/RootViewController.h"
#include "tests/screens/StandInScreen.h"
#include "tests/support/ShellTest.h"
#include "util/EnDeV.h"

namespace {

using namespace screens;

using screenstest::StandInScreens;

class MenuTest : public testsupport::ShellTest {
protected:
    std::shared_ptr<RootViewController> makeMenu()
    {
        auto menu = std::make_shared<RootViewController>();
        screens.installOn(*menu);
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
        window->addSubview(menu->view());
        window->makeKeyAndVisible();
        return menu;
    }

    // A wall-clock second whose first draw after seeding shows the balloon, or does not.
    static double secondWhereBalloon(bool shows)
    {
        // Tries one second after another from the start of the test clock. The balloon shows when
        // the low three bits of the draw are zero, about one seed in eight, so the search ends
        // quickly. It leaves the global generator reseeded.
        for (unsigned s = static_cast<unsigned>(kWallStart);; ++s) {
            srandom(s);
            if (((random() & 7) == 0) == shows) return s;
        }
    }

    // The decoded settings, or nothing when none are stored.
    static std::optional<std::string> storedText()
    {
        const auto stored = fnd::UserDefaults::standard().stringForKey("settings");
        return stored ? EnDeV::deData(*stored) : std::nullopt;
    }

    // In the tests a plain `screens` means this member and not the namespace. Its `made` list
    // grows by one entry for each screen the menu opens.
    StandInScreens screens;
    std::shared_ptr<ui::Window> window;
};

TEST_F(MenuTest, SetUpFillsTheMenu)
{
    auto menu = makeMenu();
    EXPECT_EQ(menu->playLabel()->text(), "Play");
    EXPECT_EQ(menu->scoresBtn()->currentTitle(), "Scores");
    EXPECT_EQ(menu->awardsBtn()->currentTitle(), "Awards");
    EXPECT_EQ(menu->moreGamesBtn()->currentTitle(), "More Games");
    EXPECT_FALSE(menu->soundOnBtn()->isHidden());
    EXPECT_TRUE(menu->soundOffBtn()->isHidden());
    EXPECT_EQ(menu->loadTime(), static_cast<std::int32_t>(kWallStart));
    EXPECT_EQ(menu->playTimeInterval(), 900);
    EXPECT_TRUE(menu->timer() && menu->timer()->isValid());
}

TEST_F(MenuTest, SoundSwitchClicksOnlyWhenTurnedOnAndStoresAtOnce)
{
    auto menu = makeMenu();
    const auto mark = soundMark();
    // The visible "on" face is the one to press to turn the sound off.
    menu->soundOnBtn()->sendActions(); // off
    EXPECT_FALSE(menu->soundOn());
    EXPECT_TRUE(soundsSince(mark).empty());
    EXPECT_TRUE(menu->soundOnBtn()->isHidden());
    EXPECT_FALSE(menu->soundOffBtn()->isHidden());
    reopenDefaults();
    // The first of the five fields is the sound switch: 0 after switching off, 1 after switching
    // on again. The defaults are reopened before each reading, so the value must have been stored
    // by the press itself.
    EXPECT_EQ(storedText(), "0|0|0|0|0");

    menu->soundOffBtn()->sendActions(); // on
    EXPECT_TRUE(menu->soundOn());
    // Still counted from the first mark, so this is the only sound of both presses together.
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
    EXPECT_FALSE(menu->soundOnBtn()->isHidden());
    EXPECT_TRUE(menu->soundOffBtn()->isHidden());
    reopenDefaults();
    EXPECT_EQ(storedText(), "1|0|0|0|0");
}

TEST_F(MenuTest, WithSoundOffNothingSounds)
{
    auto menu = makeMenu();
    menu->soundOnBtn()->sendActions();
    const auto mark = soundMark();
    menu->playButtonSound();
    menu->playCorrectSound();
    menu->playWrongSound();
    menu->playHintSound();
    menu->playTimesupSound();
    runFor(40.0); // two attract cycles
    EXPECT_TRUE(soundsSince(mark).empty());

    // The same five calls are repeated with sound on, to show that the silence above came from the
    // switch.
    menu->soundOffBtn()->sendActions();
    // Taken after the switch was pressed, because turning the sound on makes a click of its own.
    const auto on = soundMark();
    menu->playButtonSound();
    menu->playCorrectSound();
    menu->playWrongSound();
    menu->playHintSound();
    menu->playTimesupSound();
    EXPECT_EQ(soundsSince(on), (std::vector<std::string>{"button_click", "correct", "wrong", "hint", "timesup"}));
}

TEST_F(MenuTest, PlayShowsHelpForTenPressesThenTheThemeChoiceAcrossRuns)
{
    std::vector<ScreenId> opened;
    auto press = [&](RootViewController& menu) {
        const auto before = screens.made.size();
        const auto mark = soundMark();
        menu.playBtnClicked();
        // at(0) throws if the press made no sound, so a silent press fails as well.
        EXPECT_EQ(soundsSince(mark).at(0), "button_click");
        ASSERT_EQ(screens.made.size(), before + 1);
        opened.push_back(screens.made.back().id);
        // Lets the opening end before going back, and the next wait lets the return end, so each
        // press starts from a settled menu.
        runFor(1.0);
        menu.toggleView(ScreenId::Menu);
        runFor(1.0);
    };
    {
        auto menu = makeMenu();
        for (int i = 0; i < 7; ++i) press(*menu);
    }
    reopenDefaults(); // a later run
    auto menu = makeMenu();
    // Seven presses before the reopening and five after make twelve: the first three of these five
    // still show help, the last two the theme choice.
    for (int i = 0; i < 5; ++i) press(*menu);
    const std::vector<ScreenId> expected = {ScreenId::Help,   ScreenId::Help,   ScreenId::Help, ScreenId::Help,
                                            ScreenId::Help,   ScreenId::Help,   ScreenId::Help, ScreenId::Help,
                                            ScreenId::Help,   ScreenId::Help,   ScreenId::Select, ScreenId::Select};
    EXPECT_EQ(opened, expected);
    // The count goes on past the tenth press and survives the new menu.
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("show_intro_count"), 12);
}

TEST_F(MenuTest, OtherButtonsOpenTheirScreensWithAClick)
{
    auto menu = makeMenu();
    struct Case {
        std::function<void()> press;
        ScreenId id;
    };
    const Case cases[] = {{[&] { menu->scoresBtn()->sendActions(); }, ScreenId::Scores},
                          {[&] { menu->awardsBtn()->sendActions(); }, ScreenId::Awards},
                          {[&] { menu->helpBtnClicked(); }, ScreenId::Help}};
    for (const auto& c : cases) {
        const auto mark = soundMark();
        c.press();
        EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
        EXPECT_EQ(screens.made.back().id, c.id);
        // Back to the menu, so that the next button is pressed from there.
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
    const auto mark = soundMark();
    menu->moreGamesBtn()->sendActions();
    EXPECT_TRUE(soundsSince(mark).empty());
}

TEST_F(MenuTest, AttractCycleFromZeroAndFromNine)
{
    // Seeds whose next draw starts the cycle at 0 (even) and at 9 (odd).
    auto seedFor = [](bool odd) {
        // Only the lowest bit of the first draw matters, so a fitting seed turns up after a few
        // tries.
        for (unsigned s = 1;; ++s) {
            srandom(s);
            if (((random() & 1) != 0) == odd) return s;
        }
    };
    struct Case {
        bool odd;
        std::int32_t start;
        std::vector<std::pair<std::string, double>> sounds; // seconds after the start
    };
    // Both lists show one pattern that repeats every 17 seconds: hints at 3 and 7, then "timesup"
    // at 11 to 14. Starting at 9, the first "timesup" comes after 11 - 9 = 2 seconds and the next
    // hint after 3 + 17 - 9 = 11.
    const Case cases[] = {
        {false, 0, {{"hint", 3}, {"hint", 7}, {"timesup", 11}, {"timesup", 12}, {"timesup", 13}, {"timesup", 14}, {"hint", 20}}},
        {true, 9, {{"timesup", 2}, {"timesup", 3}, {"timesup", 4}, {"timesup", 5}, {"hint", 11}, {"hint", 15}, {"timesup", 19}, {"timesup", 20}}},
    };
    auto menu = makeMenu();
    for (const auto& c : cases) {
        // Seeded right before the timer starts, because the very next draw picks the starting
        // point; a draw in between would upset it.
        srandom(seedFor(c.odd));
        menu->startTimer();
        EXPECT_EQ(menu->soundCounter(), c.start);
        const double start = now();
        const auto mark = soundMark();
        // Half a second past the last expected sound, so one at 20 seconds is included and the
        // next tick is not.
        runFor(20.5);
        std::vector<std::pair<std::string, double>> heard;
        const auto& plays = backend->soundsPlayed();
        // Times are taken from the start and rounded to milliseconds, so that small floating-point
        // errors do not break the exact comparison.
        for (std::size_t i = mark; i < plays.size(); ++i) heard.emplace_back(plays[i].name, std::round((plays[i].time - start) * 1000.0) / 1000.0);
        EXPECT_EQ(heard, c.sounds) << "from " << c.start;
    }
}

TEST_F(MenuTest, AttractCycleIsSilentWhileAScreenIsInViewAndRestartsOnReturn)
{
    auto menu = makeMenu();
    menu->toggleView(ScreenId::Help);
    EXPECT_FALSE(menu->timer());
    const auto mark = soundMark();
    runFor(40.0);
    EXPECT_TRUE(soundsSince(mark).empty());
    menu->toggleView(ScreenId::Menu);
    ASSERT_TRUE(menu->timer());
    // This test sets no seed, so either starting point is right.
    EXPECT_TRUE(menu->soundCounter() == 0 || menu->soundCounter() == 9);
    // Long enough for both: from 0 the first sound comes after 3 seconds, from 9 after 2.
    runFor(20.0);
    EXPECT_FALSE(soundsSince(mark).empty());
}

TEST_F(MenuTest, BalloonDrawnAtLoadAndHiddenFifteenSecondsLater)
{
    // Without stored settings this would be a first run, which does not show the balloon.
    fnd::UserDefaults::standard().setObject(EnDeV::enData("1|0|0|0|0"), "settings");
    // The quarter second shows that only the whole second counts as the seed.
    backend->clock().setWallTime(secondWhereBalloon(true) + 0.25);
    auto menu = makeMenu();
    EXPECT_FALSE(menu->socialDistroBalloon()->isHidden());
    EXPECT_FALSE(menu->socialDistroLabel()->isHidden());
    EXPECT_EQ(menu->socialDistroLabel()->text(), fnd::localized("SocialDistroInstMsg"));
    menu->toggleView(ScreenId::Scores); // a screen opened meanwhile does not keep it
    // 14.9 seconds and then 0.2 more put the two checks on either side of the fifteenth second.
    runFor(14.9);
    EXPECT_FALSE(menu->socialDistroBalloon()->isHidden());
    runFor(0.2);
    EXPECT_TRUE(menu->socialDistroBalloon()->isHidden());
    EXPECT_TRUE(menu->socialDistroLabel()->isHidden());
}

TEST_F(MenuTest, BalloonDrawIsMadeForEveryStoredValueAndNeverOnAFirstRun)
{
    const double shows = secondWhereBalloon(true);
    const double hides = secondWhereBalloon(false);
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        double second;
        bool balloon;
    };
    // What counts is whether a value is stored, not whether it can be read: "garbage" still gets
    // its draw, while the first run stays without a balloon even at a second that would show it.
    const Case cases[] = {
        {"usable, drawn", EnDeV::enData("1|3|3|3|3"), shows, true},
        {"usable, not drawn", EnDeV::enData("1|3|3|3|3"), hides, false},
        {"unusable, drawn", std::string("garbage"), shows, true},
        {"first run", std::nullopt, shows, false},
    };
    for (const auto& c : cases) {
        auto& defaults = fnd::UserDefaults::standard();
        if (c.stored) defaults.setObject(*c.stored, "settings");
        else defaults.removeObjectForKey("settings");
        backend->clock().setWallTime(c.second);
        auto menu = std::make_shared<RootViewController>();
        // Asking for the view loads it, and the balloon is decided then; no window is needed.
        menu->view();
        EXPECT_EQ(!menu->socialDistroBalloon()->isHidden(), c.balloon) << c.what;
    }
}

TEST_F(MenuTest, MenuLayoutOfEveryDeviceKindFitsItsScreen)
{
    for (const char* device : {"phone", "tall", "tablet"}) {
        useDevice(device);
        const auto profile = *ui::DeviceProfile::named(device);
        auto menu = std::make_shared<RootViewController>();
        const auto root = menu->view();
        EXPECT_EQ(root->frame(), ui::Rect(0, 0, profile.screenSize.width, profile.screenSize.height)) << device;
        // The controls lie on the screen and apart (the two faces of the sound switch share one place).
        std::vector<std::shared_ptr<ui::View>> controls;
        // The "off" face is left out because it lies exactly on the "on" face and would fail the
        // check for overlap; their equal frames are compared at the end.
        for (const auto& view : root->subviews())
            if (std::dynamic_pointer_cast<ui::Button>(view) && view != menu->soundOffBtn()) controls.push_back(view);
        ASSERT_EQ(controls.size(), 7u) << device;
        const ui::Rect screen = root->bounds();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ui::Rect a = controls[i]->frame();
            EXPECT_TRUE(a.minX() >= 0 && a.minY() >= 0 && a.maxX() <= screen.maxX() && a.maxY() <= screen.maxY()) << device << " " << i;
            // Starting at i + 1 compares each pair once, which makes 21 pairs for seven controls.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const ui::Rect b = controls[j]->frame();
                // Two rectangles are apart when one ends before the other begins along either
                // axis; a shared edge still counts as apart.
                const bool apart = a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
                EXPECT_TRUE(apart) << device << ": controls " << i << " and " << j;
            }
        }
        EXPECT_EQ(menu->soundOffBtn()->frame(), menu->soundOnBtn()->frame()) << device;
    }
}

} // namespace
