#include <gtest/gtest.h>

#include "game/GameTexts.h"
#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

std::string shown(const char* clock) { return game::texts::withText("TimeLabelFormat", clock); }

// The time left after that many ticks from the full time.
double timeLeftAfterTicks(int ticks)
{
    double left = Util::getGamePlayTime();
    for (int i = 0; i < ticks; ++i) left -= 0.1;
    return left;
}

TEST(GameClockArithmeticTest, FromNinetySecondsTheTicksLeaveTheseDoubles)
{
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"));
    EXPECT_EQ(timeLeftAfterTicks(800), 10.000000000000817);
    EXPECT_EQ(timeLeftAfterTicks(801), 9.900000000000817);
    EXPECT_EQ(timeLeftAfterTicks(900), 8.35914670815896e-13);
    EXPECT_EQ(timeLeftAfterTicks(901), -0.09999999999916409);
    ui::installDeviceProfile(*ui::DeviceProfile::named("tablet"));
    EXPECT_GT(timeLeftAfterTicks(1100), 10.0);
    EXPECT_GT(timeLeftAfterTicks(1200), 0.0);
    EXPECT_LT(timeLeftAfterTicks(1201), 0.0);
    ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
}

struct ClockCase {
    const char* device;
    int lastWhole;    // the last tick that leaves more than 10 s (00:10)
    int lastAbove;    // the last tick above 0
};

class GameClockRunTest : public GameScreenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(GameClockRunTest, TheClockLosesATenthPerTickWarnsNineTimesAndEndsOneTickAfterZeroIsShown)
{
    const ClockCase& c = GetParam();
    useDevice(c.device);
    startPlaying();
    const double clockStart = now() - 0.001;
    runTicks(c.lastWhole);
    EXPECT_EQ(screen->timeLabel()->text(), shown("00:10"));
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::yellow());
    EXPECT_TRUE(menu().timesupSounds.empty());

    runTicks(1);
    EXPECT_EQ(screen->timeLabel()->text(), shown("00:09"));
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::red());

    runTicks(c.lastAbove - c.lastWhole - 1);
    EXPECT_EQ(screen->timeLabel()->text(), shown("00:00"));
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::red());
    EXPECT_TRUE(screen->gameoverView()->isHidden());

    // One warning on each value just above 9, 8, ..., 1 seconds.
    std::vector<double> expected;
    for (int second = 9; second >= 1; --second) expected.push_back(clockStart + 0.1 * (c.lastWhole + 10 * (10 - second)));
    ASSERT_EQ(menu().timesupSounds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(menu().timesupSounds[i], expected[i], 1e-6);

    runTicks(1);
    EXPECT_FALSE(screen->gameoverView()->isHidden());
    EXPECT_EQ(screen->timeLabel()->text(), shown("00:00"));
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::yellow());
    EXPECT_EQ(menu().timesupSounds.size(), 9u);
    EXPECT_TRUE(screenGoesWhenLeft()); // the clock has stopped
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, GameClockRunTest,
                         ::testing::Values(ClockCase{"tall", 800, 900}, ClockCase{"tablet", 1100, 1200}),
                         [](const auto& param) { return std::string(param.param.device); });

struct ClueCase {
    const char* device;
    int clueTick;
};

class GameClueTest : public GameScreenTest, public ::testing::WithParamInterface<ClueCase> {};

TEST_P(GameClueTest, TheClueStartsOnTheFirstTargetTileOnceTheTargetIsUpLongerThanTheDelay)
{
    useDevice(GetParam().device);
    startPlaying();
    runTicks(GetParam().clueTick - 1);
    for (const auto& tile : boardTiles()) EXPECT_FALSE(tile->isShowingClue());
    EXPECT_TRUE(menu().hintSounds.empty());
    runTicks(1);
    bool first = true;
    for (const auto& tile : boardTiles()) {
        EXPECT_EQ(tile->isShowingClue(), tile->toMatch() && first);
        if (tile->toMatch() && first) {
            first = false;
            // In front of the board, with the outline in front of it.
            const auto& subviews = screen->view()->subviews();
            EXPECT_EQ(subviews.back(), outline());
            EXPECT_EQ(subviews[subviews.size() - 2], tile);
        }
    }
    EXPECT_EQ(menu().hintSounds.size(), 1u);
    runTicks(25); // one pulse a second, the same tile
    EXPECT_EQ(menu().hintSounds.size(), 3u);

    // The next match stops it.
    dropOutlineAt(targetCenter());
    for (const auto& tile : boardTiles()) EXPECT_FALSE(tile->isShowingClue());
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, GameClueTest,
                         ::testing::Values(ClueCase{"tall", 81}, ClueCase{"tablet", 101}),
                         [](const auto& param) { return std::string(param.param.device); });

TEST_F(GameScreenTest, AfterAGrowthLevelTheClueStartsOneTickEarlier)
{
    startPlaying();
    for (int i = 0; i < 5; ++i) playMatch(); // the fifth reaches the first growth level
    ASSERT_EQ(boardSize(), 5);
    // The added time counted a tick on the new target (RoundTest), so its clue comes a tick early.
    runTicks(79);
    EXPECT_TRUE(menu().hintSounds.empty());
    runTicks(1);
    EXPECT_EQ(menu().hintSounds.size(), 1u);
}

TEST_F(GameScreenTest, NoClueStartsWithLessThanThreeSecondsLeftButOneStartedGoesOn)
{
    startPlaying();
    runTicks(70);                   // the target up for 7 s
    screen->setRemainingTime(2.95); // 7.1 s
    runTicks(15);                   // 8.6 s, past the clue's delay, with 1.45 s left
    EXPECT_TRUE(menu().hintSounds.empty());

    screen->setRemainingTime(3.15); // 3.05 at the next tick: a clue starts
    runTicks(1);
    ASSERT_EQ(menu().hintSounds.size(), 1u);
    runTicks(20);
    EXPECT_EQ(timeShown(), shown("00:01")); // below 3 s
    EXPECT_EQ(menu().hintSounds.size(), 3u);
}

TEST_F(GameScreenTest, StartingTheClockWhileItRunsLeavesOneClock)
{
    startPlaying();
    EXPECT_EQ(timeShown(), shown("01:30"));
    screen->beginPlaying();
    screen->resumeGame();
    runFor(1.501); // 15 ticks of one clock; two would have taken 3 s off
    EXPECT_EQ(timeShown(), shown("01:28"));
}

TEST_F(GameScreenTest, ReplayAfterASlowLastTargetSoundsTheClueOnceOnTheOldBoard)
{
    startPlaying();
    runTicks(80); // the last tick before the clue
    ASSERT_TRUE(menu().hintSounds.empty());
    screen->setRemainingTime(0.05); // the target past the clue's delay, but too little time left
    runTicks(1);
    ASSERT_FALSE(screen->gameoverView()->isHidden());
    // The replay's full time counts one more tick on the old target, with time enough for a clue.
    const auto oldBoard = boardTiles();
    const std::size_t hintsBefore = menu().hintSounds.size();
    screen->replayBtnClicked();
    EXPECT_EQ(menu().hintSounds.size(), hintsBefore + 1);
    EXPECT_NE(boardTiles(), oldBoard);
    for (const auto& tile : oldBoard) EXPECT_FALSE(tile->isShowingClue());
    runFor(3);
    EXPECT_EQ(menu().hintSounds.size(), hintsBefore + 1);
}

} // namespace
