#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/GameTexts.h"
#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

// The whole seconds a "mm:ss" time text shows.
int secondsOf(const std::string& clock) { return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2)); }
std::string clockOf(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return game::texts::withText("TimeLabelFormat", text);
}

struct Growth {
    int match;      // the match that reaches the growth level
    int columns;    // board size dealt then
    int tenths;     // tile size in tenths of a point
};

struct GrowthCase {
    const char* device;
    std::vector<Growth> growths;
};

class GameGrowthTest : public GameScreenTest, public ::testing::WithParamInterface<GrowthCase> {};

// A player who matches every target at once, through every growth level the table lists.
TEST_P(GameGrowthTest, GrowthLevelsComeFurtherApartAndDealLargerBoardsUpToTheLargest)
{
    useDevice(GetParam().device);
    startPlaying();
    const int maxPerIcon = Util::getGameMaxNumCols() - 3;
    std::size_t next = 0;
    const auto& growths = GetParam().growths;
    for (int match = 1; match <= growths.back().match; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        const auto board = boardTiles();
        const int secondsBefore = secondsOf(timeShown());
        dropOutlineAt(targetCenter());
        runFor(1.0005);
        // The drop counted (the clock ran) and the spin led to the next level.
        ASSERT_EQ(screen->levelLabel()->text(), std::to_string(match + 1));
        if (match != growths[next].match) {
            EXPECT_EQ(boardTiles(), board);
            continue;
        }
        // The growth level: time added, the extension label, the board fading; a second later
        // the new board, then the clock.
        const Growth& g = growths[next++];
        EXPECT_EQ(timeShown(), clockOf(secondsBefore + (secondsBefore + 9) / 10)); // a tenth, rounded up
        const std::string extended = timeShown();
        EXPECT_GT(screen->timeExtLabel()->presentationAlpha(), 0.5f);
        EXPECT_EQ(boardTiles(), board);
        for (const auto& tile : board) EXPECT_EQ(tile->alpha(), 0);
        runFor(1.0);
        EXPECT_EQ(timeShown(), extended); // no clock during the rebuild
        ASSERT_EQ(boardSize(), g.columns);
        for (const auto& tile : boardTiles()) EXPECT_EQ(tile->frame().size.width, static_cast<float>(g.tenths * 0.1));
        std::map<int, int> perIcon;
        for (const auto& tile : boardTiles()) ++perIcon[tile->imgIdx()];
        for (const auto& [icon, count] : perIcon) EXPECT_LE(count, std::min(g.columns - 3, maxPerIcon)) << icon;
        for (const auto& tile : board) EXPECT_EQ(tile->superview(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeviceKinds, GameGrowthTest,
    ::testing::Values(GrowthCase{"phone",
                                 {{5, 5, 600}, {11, 6, 500}, {18, 7, 428}, {26, 8, 375}, {35, 9, 333},
                                  {45, 10, 300}, {56, 10, 300}}},
                      GrowthCase{"tablet",
                                 {{5, 7, 1028}, {11, 8, 900}, {18, 9, 800}, {26, 10, 720}, {35, 11, 654},
                                  {45, 12, 600}, {56, 13, 553}, {68, 14, 514}, {81, 15, 480}, {95, 15, 480}}}),
    [](const auto& param) { return std::string(param.param.device); });

class GameLevelsTest : public GameScreenTest {
protected:
    // Plays the four ordinary levels, leaving the next match to reach the first growth level.
    void playToTheFirstGrowth()
    {
        startPlaying();
        for (int i = 0; i < 4; ++i) playMatch();
    }
};

// The round's table of added time is in RoundTest; here the screen's part: the time shown,
// the log line and the warning colour that stays.
TEST_F(GameLevelsTest, TheTimeAddedIsLoggedAndShown)
{
    struct Case {
        double left, added;
        const char* log;
    };
    const Case cases[] = {{51.0, 6, "Adding extra time 6.00"}, {9.5, 1, "Adding extra time 1.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        playToTheFirstGrowth();
        screen->setRemainingTime(c.left);
        logged.clear();
        dropOutlineAt(targetCenter());
        runFor(1.0005);
        EXPECT_EQ(screen->timeLabel()->text(), c.left < 10 ? "00:10" : "00:57");
        EXPECT_EQ(timesLogged(c.log), 1);
        if (c.left < 10) {
            EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::red()); // stays red above 10
        }
        screen->pauseGame();
        screen.reset();
        runFor(2);
    }
}

TEST_F(GameLevelsTest, AGrowthLevelReachedWhilePausedAddsNothingButStillRebuildsTheBoard)
{
    playToTheFirstGrowth();
    const std::string left = timeShown();
    dropOutlineAt(targetCenter());
    runFor(0.5);
    screen->pauseGame(); // during the spin
    runFor(0.5005);
    EXPECT_EQ(timeShown(), left);
    EXPECT_EQ(screen->timeExtLabel()->alpha(), 0);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.starts_with("Adding extra time"); }),
              0);
    runFor(1.0);
    EXPECT_EQ(boardTiles().size(), 25u);
    EXPECT_TRUE(outline()); // the next target
    EXPECT_FALSE(clockRuns()); // waits for the resume
    EXPECT_EQ(timeShown(), left);
    screen->resumeGame();
    EXPECT_TRUE(clockRuns());
}

TEST_F(GameLevelsTest, APauseDuringTheRebuildDealsTheNewBoardAndTheResumeStartsTheClockOnIt)
{
    playToTheFirstGrowth();
    dropOutlineAt(targetCenter());
    runFor(1.0005);
    runFor(0.5);
    screen->pauseBtnClicked();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    runFor(1.0);
    EXPECT_EQ(boardTiles().size(), 25u);
    EXPECT_FALSE(clockRuns());
    ui::AlertView::visibleAlerts().back()->dismissWithClickedButtonIndex(1);
    EXPECT_FALSE(screen->pauseBtn()->isHidden());
    EXPECT_TRUE(clockRuns());
}

// That setting the time counts a tick on the target is in RoundTest; here the points show it.
TEST_F(GameLevelsTest, ThePhonesFirstGrowthDealsSixtyPointTilesAndTheNextTargetCountsFromATenth)
{
    useDevice("phone");
    playToTheFirstGrowth();
    dropOutlineAt(targetCenter());
    runFor(1.0005);
    runFor(1.0);
    for (const auto& tile : boardTiles()) EXPECT_EQ(tile->frame().size.width, 60);
    EXPECT_EQ(screen->levelLabel()->text(), "6");
    // 14 ticks after the rebuild: 1.5 s on the target with the extension's tick, past the
    // 1.4 s that still scores the most.
    runTicks(14);
    dropOutlineAt(targetCenter());
    EXPECT_EQ(lastScoreIndicator()->text(), "2150 x6");
}

} // namespace
