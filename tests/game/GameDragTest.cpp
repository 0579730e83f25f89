#include <gtest/gtest.h>

#include "game/MatchPoints.h"
#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

// The target's time after that many ticks, as the clock counts it.
double afterTicks(int ticks)
{
    double t = 0;
    for (int i = 0; i < ticks; ++i) t += 0.1;
    return t;
}

struct PointsRow {
    int ticks;
    int phone;
    int tablet;
};

TEST(MatchPointsTest, PointsFallWithTheTicksTheTargetWasUp)
{
    const PointsRow rows[] = {{0, 2250, 3000},  {14, 2250, 3000}, {15, 2150, 2900}, {16, 2123, 2871},
                              {40, 1478, 2174}, {80, 403, 1015},  {95, 0, 580},     {96, 100, 551},
                              {115, 100, 0},    {116, 100, 100},  {300, 100, 100}};
    const auto& phone = game::GameParameters::of(game::DeviceKind::Phone);
    const auto& tablet = game::GameParameters::of(game::DeviceKind::Tablet);
    for (const auto& row : rows) {
        EXPECT_EQ(game::matchPoints(phone, afterTicks(row.ticks), 1.0), row.phone) << row.ticks << " ticks on a phone";
        EXPECT_EQ(game::matchPoints(tablet, afterTicks(row.ticks), 1.0), row.tablet) << row.ticks << " ticks on a tablet";
    }
}

TEST(MatchPointsTest, TheThemesFactorScalesTheQuickAndTheSlowPoints)
{
    struct Row {
        double factor;
        int phoneQuick, tabletQuick, slow;
    };
    const Row rows[] = {{1.0, 2250, 3000, 100}, {1.05, 2362, 3150, 105}, {1.1, 2475, 3300, 110}, {1.075, 2418, 3225, 107}};
    const auto& tall = game::GameParameters::of(game::DeviceKind::TallPhone);
    const auto& tablet = game::GameParameters::of(game::DeviceKind::Tablet);
    for (const auto& row : rows) {
        EXPECT_EQ(game::matchPoints(tall, afterTicks(10), row.factor), row.phoneQuick) << row.factor;
        EXPECT_EQ(game::matchPoints(tall, afterTicks(96), row.factor), row.slow) << row.factor;
        EXPECT_EQ(game::matchPoints(tablet, afterTicks(10), row.factor), row.tabletQuick) << row.factor;
        EXPECT_EQ(game::matchPoints(tablet, afterTicks(116), row.factor), row.slow) << row.factor;
    }
}

TEST(MatchPointsTest, TheBandEdgesFallOnTheClocksSums)
{
    EXPECT_EQ(afterTicks(14), 1.4000000000000001);
    EXPECT_EQ(afterTicks(15), 1.5000000000000002);
    EXPECT_EQ(afterTicks(39), 3.900000000000002);
    EXPECT_EQ(afterTicks(40), 4.000000000000002);
}

class GameDragTest : public GameScreenTest {
protected:
    // Waits that many ticks, then drops the outline on the target and waits out the spin.
    void matchAfter(int ticks)
    {
        runTicks(ticks);
        playMatch();
    }
    // The text of the score label the last match floated.
    std::string lastPoints() const { return lastScoreIndicator()->text(); }
};

// The points of each band and of each device kind are in RoundTest and above; here the screen
// counts the target's time by its clock's ticks and shows the points.
TEST_F(GameDragTest, AMatchScoresByTheTicksOnTheScreenOfEachDeviceKind)
{
    for (const char* device : {"tall", "tablet"}) {
        for (const PointsRow row : {PointsRow{0, 2250, 3000}, PointsRow{16, 2123, 2871}, PointsRow{96, 100, 551}}) {
            SCOPED_TRACE(std::string(device) + " after " + std::to_string(row.ticks) + " ticks");
            useDevice(device);
            startPlaying();
            runTicks(row.ticks);
            const std::string timeAtDrop = timeShown();
            dropOutlineAt(targetCenter());
            const int points = Util::isIPad() ? row.tablet : row.phone;
            EXPECT_EQ(screen->scoreLabel()->text(), (std::string(9 - std::to_string(points).size(), '0') + std::to_string(points)));
            EXPECT_EQ(lastPoints(), std::to_string(points));
            // The clock stops for the spin: a running one would have taken a whole second off.
            runFor(1.0005);
            EXPECT_EQ(timeShown(), timeAtDrop);
            screen->pauseGame();
            screen.reset();
            runFor(2);
        }
    }
}

// The combo's edges are in RoundTest; here the screen shows the run on the floating labels
// and the score label.
TEST_F(GameDragTest, AMatchWithinFourSecondsExtendsTheRunAndALaterOneStartsANewRun)
{
    startPlaying();
    const auto mark = eventMark();
    matchAfter(0);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound correct"}));
    EXPECT_EQ(lastPoints(), "2250");
    matchAfter(39);
    const int secondPoints = game::matchPoints(game::GameParameters::current(), afterTicks(39), 1.0);
    EXPECT_EQ(scoreShown(), 2250 + 2 * secondPoints);
    EXPECT_EQ(lastPoints(), std::to_string(secondPoints) + " x2");
    matchAfter(40);
    const int thirdPoints = game::matchPoints(game::GameParameters::current(), afterTicks(40), 1.0);
    EXPECT_EQ(lastPoints(), std::to_string(thirdPoints)); // a new run
    EXPECT_EQ(scoreShown(), 2250 + 2 * secondPoints + thirdPoints);
}

TEST_F(GameDragTest, TheRunStopsGrowingAtTheLargestComboAndTheRingOfLabelsComesRound)
{
    useDevice("phone");
    startPlaying();
    std::vector<std::shared_ptr<ui::Label>> used;
    for (int match = 1; match <= 7; ++match) {
        matchAfter(0);
        used.push_back(lastScoreIndicator());
    }
    EXPECT_EQ(lastPoints(), "2250 x7");
    EXPECT_EQ(scoreIndicators().size(), 7u);
    std::vector<std::shared_ptr<ui::Label>> distinct = used;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()); // one label per match
    const int before = scoreShown();
    dropOutlineAt(targetCenter()); // the eighth quick match in a row
    EXPECT_EQ(scoreShown(), before + 7 * 2250);
    EXPECT_EQ(lastScoreIndicator(), used.front()); // the first label again
    EXPECT_EQ(lastPoints(), "2250 x7");
    runFor(1.0005);
    dropOutlineAt(targetCenter());
    EXPECT_EQ(lastScoreIndicator(), used[1]);
}

TEST_F(GameDragTest, TheScoreLabelRisesTwoThirdsOfATileWhileItShrinksAndFades)
{
    startPlaying();
    const float third = static_cast<float>(tileSizeFor(boardSize()) / 3);
    dropOutlineAt(targetCenter());
    const ui::Point target = outlineCenter(); // snapped onto the target
    const auto& label = *lastScoreIndicator();
    EXPECT_EQ(label.center(), (ui::Point{target.x, target.y - third}));
    EXPECT_EQ(label.alpha(), 0);
    EXPECT_EQ(label.transform(), ui::Transform::makeScale(0.8f, 0.8f));
    EXPECT_EQ(label.presentationCenter(), (ui::Point{target.x, target.y + third})); // where it starts
    EXPECT_EQ(label.presentationAlpha(), 1);
    EXPECT_EQ(screen->view()->subviews().back().get(), &label);
}

// The longest run kept when a run ends is in RoundTest; here a miss's sound, the labels and
// the longest run as the game over saves it.
TEST_F(GameDragTest, ASlowMatchAfterARunOfFiveKeepsTheRunAndAMissEndsItWithTheWrongSound)
{
    startPlaying();
    for (int i = 0; i < 5; ++i) matchAfter(0);
    EXPECT_EQ(lastPoints(), "2250 x5");
    matchAfter(41);
    EXPECT_EQ(lastPoints().find(" x"), std::string::npos); // a new run

    matchAfter(0);
    matchAfter(0);
    EXPECT_EQ(lastPoints(), "2250 x3");
    auto mark = eventMark();
    tapAt(boardTiles().front()->center()); // a tap on a tile is a miss
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound wrong"}));
    matchAfter(0);
    EXPECT_EQ(lastPoints(), "2250"); // the miss ended the run

    mark = eventMark();
    screen->setRemainingTime(0.05);
    runTicks(1);
    ASSERT_FALSE(eventsSince(mark).empty());
    EXPECT_EQ(eventsSince(mark).front(), "save " + std::to_string(scoreShown()) + "|1|9|5"); // the run of five
}

TEST_F(GameDragTest, ReplayCarriesTheRunAndTheRingIntoTheNextGame)
{
    startPlaying();
    std::vector<std::shared_ptr<ui::Label>> used;
    for (int i = 0; i < 4; ++i) {
        matchAfter(0);
        used.push_back(lastScoreIndicator());
    }
    screen->setRemainingTime(0.05);
    runTicks(1);
    ASSERT_FALSE(screen->gameoverView()->isHidden());
    EXPECT_EQ(menu().maxCombo(), 0); // the run still going is not the game's longest
    screen->replayBtnClicked();
    runFor(kStartToClock + 0.001);
    dropOutlineAt(targetCenter());
    EXPECT_EQ(lastPoints(), "2250 x5");
    EXPECT_EQ(scoreShown(), 5 * 2250);
    EXPECT_EQ(std::find(used.begin(), used.end(), lastScoreIndicator()), used.end()); // the fifth label
}

TEST_F(GameDragTest, ADropWithinSixTenthsOfATileSnapsOntoTheTargetAndAFartherOneStaysWhereItFell)
{
    startPlaying();
    const ui::Point target = targetCenter();
    const float reach = static_cast<float>(0.6 * tileSizeFor(boardSize())); // 45 points on a phone
    const ui::Point tooFar{target.x + reach + 0.5f, target.y};
    dropOutlineAt(tooFar);
    EXPECT_EQ(outlineCenter(), tooFar);
    EXPECT_EQ(scoreShown(), 0);
    // The clock still runs: the next drop counts.
    dropOutlineAt({target.x + reach, target.y});
    EXPECT_EQ(outlineCenter(), target);
    EXPECT_EQ(scoreShown(), 2250);
}

TEST_F(GameDragTest, TheOutlineJumpsUnderTheFingerAndFollowsIt)
{
    startPlaying();
    const ui::Point start = outlineCenter();
    const ui::Rect frame = outline()->frame();
    const ui::Point corner{frame.minX() + 3, frame.minY() + 3};
    window->touchBegan(corner);
    EXPECT_EQ(outlineCenter(), corner);
    EXPECT_TRUE(outline()->activated());
    window->touchMoved({corner.x + 30, corner.y + 40});
    EXPECT_EQ(outlineCenter(), (ui::Point{corner.x + 30, corner.y + 40}));
    window->touchEnded({corner.x + 30, corner.y + 40});
    EXPECT_FALSE(outline()->activated());
    EXPECT_NE(outlineCenter(), start);
}

TEST_F(GameDragTest, ATouchThatBeganBeforeTheClockRanIsAMissAndLeavesTheOutline)
{
    makeScreen();
    screen->activateTouch();
    runFor(2.0); // the go label
    const std::string fullTime = timeShown();
    const ui::Point start = outlineCenter();
    window->touchBegan(start);
    runFor(1.0); // the clock starts meanwhile
    ASSERT_NE(timeShown(), fullTime);
    window->touchMoved(targetCenter());
    const auto mark = eventMark();
    window->touchEnded(targetCenter());
    EXPECT_EQ(outlineCenter(), start);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound wrong"}));
    EXPECT_EQ(scoreShown(), 0);
}

TEST_F(GameDragTest, TouchesCountNeitherDuringTheSpinNorWhilePaused)
{
    startPlaying();
    dropOutlineAt(targetCenter());
    const auto mark = eventMark();
    tapAt(boardTiles().front()->center());
    EXPECT_TRUE(eventsSince(mark).empty());
    runFor(1.0005);
    screen->pauseGame();
    tapAt(boardTiles().front()->center());
    screen->selectionNotMatch();
    screen->selectionMatched();
    EXPECT_TRUE(eventsSince(mark).empty());
    EXPECT_EQ(scoreShown(), 2250); // one match
    EXPECT_EQ(screen->levelLabel()->text(), "2");
}

} // namespace
