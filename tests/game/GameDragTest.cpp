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
    const ui::Label& indicator(std::size_t index) const { return *screen->scoreIndicators().at(index); }
};

TEST_F(GameDragTest, AMatchScoresByTheTicksOnTheScreenOfEachDeviceKind)
{
    for (const char* device : {"tall", "tablet"}) {
        for (const PointsRow row : {PointsRow{0, 2250, 3000}, PointsRow{16, 2123, 2871}, PointsRow{96, 100, 551}}) {
            SCOPED_TRACE(std::string(device) + " after " + std::to_string(row.ticks) + " ticks");
            useDevice(device);
            startPlaying();
            runTicks(row.ticks);
            EXPECT_EQ(screen->round().lastStartTime(), afterTicks(row.ticks));
            dropOutlineAt(screen->matchCenterPoint());
            const int points = Util::isIPad() ? row.tablet : row.phone;
            EXPECT_EQ(screen->round().score(), points);
            EXPECT_EQ(screen->scoreLabel()->text(), (std::string(9 - std::to_string(points).size(), '0') + std::to_string(points)));
            EXPECT_EQ(indicator(0).text(), std::to_string(points));
            EXPECT_EQ(screen->round().numMatched(), 1);
            EXPECT_EQ(screen->round().lastStartTime(), 0);
            EXPECT_FALSE(screen->timer()); // stopped for the spin
            screen->pauseGame();
            screen.reset();
            runFor(2);
        }
    }
}

TEST_F(GameDragTest, AMatchWithinFourSecondsExtendsTheRunAndALaterOneStartsANewRun)
{
    startPlaying();
    const auto mark = eventMark();
    matchAfter(0);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound correct"}));
    EXPECT_EQ(screen->round().currCombo(), 1);
    EXPECT_EQ(indicator(0).text(), "2250");
    matchAfter(39);
    EXPECT_EQ(screen->round().currCombo(), 2);
    const int secondPoints = game::matchPoints(game::GameParameters::current(), afterTicks(39), 1.0);
    EXPECT_EQ(screen->round().score(), 2250 + 2 * secondPoints);
    EXPECT_EQ(indicator(1).text(), std::to_string(secondPoints) + " x2");
    matchAfter(40);
    EXPECT_EQ(screen->round().currCombo(), 1);
    EXPECT_EQ(screen->round().maxCombo(), 2);
    EXPECT_EQ(screen->round().score(), 2250 + 2 * secondPoints + game::matchPoints(game::GameParameters::current(), afterTicks(40), 1.0));
}

TEST_F(GameDragTest, TheRunStopsGrowingAtTheLargestComboAndTheRingOfLabelsComesRound)
{
    useDevice("phone");
    startPlaying();
    for (int match = 1; match <= 7; ++match) matchAfter(0);
    EXPECT_EQ(screen->round().currCombo(), 7);
    EXPECT_EQ(screen->scoreIdx(), 0);
    const int before = screen->round().score();
    dropOutlineAt(screen->matchCenterPoint()); // the eighth quick match in a row
    EXPECT_EQ(screen->round().currCombo(), 7);
    EXPECT_EQ(screen->round().score(), before + 7 * 2250);
    EXPECT_EQ(indicator(0).text(), "2250 x7"); // the first label again
    EXPECT_EQ(screen->scoreIdx(), 1);
    EXPECT_EQ(screen->scoreIndicators().size(), 7u);
}

TEST_F(GameDragTest, TheScoreLabelRisesTwoThirdsOfATileWhileItShrinksAndFades)
{
    startPlaying();
    const ui::Point target = screen->matchCenterPoint();
    const float third = static_cast<float>(screen->tileSize() / 3);
    dropOutlineAt(target);
    const auto& label = indicator(0);
    EXPECT_EQ(label.center(), (ui::Point{target.x, target.y - third}));
    EXPECT_EQ(label.alpha(), 0);
    EXPECT_EQ(label.transform(), ui::Transform::makeScale(0.8f, 0.8f));
    EXPECT_EQ(label.presentationCenter(), (ui::Point{target.x, target.y + third})); // where it starts
    EXPECT_EQ(label.presentationAlpha(), 1);
    EXPECT_EQ(screen->view()->subviews().back().get(), &label);
}

TEST_F(GameDragTest, ASlowMatchAfterARunOfFiveKeepsTheRunAndAMissEndsItWithTheWrongSound)
{
    startPlaying();
    for (int i = 0; i < 5; ++i) matchAfter(0);
    EXPECT_EQ(screen->round().currCombo(), 5);
    EXPECT_EQ(screen->round().maxCombo(), 0); // a run is recorded when it ends
    matchAfter(41);
    EXPECT_EQ(screen->round().currCombo(), 1);
    EXPECT_EQ(screen->round().maxCombo(), 5);

    matchAfter(0);
    matchAfter(0);
    const auto mark = eventMark();
    tapAt(boardTiles().front()->center()); // a tap on a tile is a miss
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound wrong"}));
    EXPECT_EQ(screen->round().currCombo(), 0);
    EXPECT_EQ(screen->round().maxCombo(), 5);
}

TEST_F(GameDragTest, ReplayCarriesTheRunAndTheRingIntoTheNextGame)
{
    startPlaying();
    for (int i = 0; i < 4; ++i) matchAfter(0);
    screen->setRemainingTime(0.05);
    runTicks(1);
    ASSERT_FALSE(screen->gameoverView()->isHidden());
    EXPECT_EQ(menu().maxCombo(), 0); // the run still going is not the game's longest
    screen->replayBtnClicked();
    runFor(kStartToClock + 0.001);
    dropOutlineAt(screen->matchCenterPoint());
    EXPECT_EQ(screen->round().currCombo(), 5);
    EXPECT_EQ(screen->round().score(), 5 * 2250);
    EXPECT_EQ(screen->scoreIdx(), 5);
}

TEST_F(GameDragTest, ADropWithinSixTenthsOfATileSnapsOntoTheTargetAndAFartherOneStaysWhereItFell)
{
    startPlaying();
    const ui::Point target = screen->matchCenterPoint();
    const float reach = static_cast<float>(0.6 * screen->tileSize()); // 45 points on a phone
    const ui::Point tooFar{target.x + reach + 0.5f, target.y};
    dropOutlineAt(tooFar);
    EXPECT_EQ(outlineCenter(), tooFar);
    EXPECT_EQ(screen->round().score(), 0);
    EXPECT_TRUE(screen->timer());
    dropOutlineAt({target.x + reach, target.y});
    EXPECT_EQ(outlineCenter(), target);
    EXPECT_EQ(screen->round().score(), 2250);
}

TEST_F(GameDragTest, TheOutlineJumpsUnderTheFingerAndFollowsIt)
{
    startPlaying();
    const ui::Point start = outlineCenter();
    const ui::Rect frame = screen->tileFrame()->frame();
    const ui::Point corner{frame.minX() + 3, frame.minY() + 3};
    window->touchBegan(corner);
    EXPECT_EQ(outlineCenter(), corner);
    EXPECT_TRUE(screen->tileFrame()->activated());
    window->touchMoved({corner.x + 30, corner.y + 40});
    EXPECT_EQ(outlineCenter(), (ui::Point{corner.x + 30, corner.y + 40}));
    window->touchEnded({corner.x + 30, corner.y + 40});
    EXPECT_FALSE(screen->tileFrame()->activated());
    EXPECT_NE(outlineCenter(), start);
}

TEST_F(GameDragTest, ATouchThatBeganBeforeTheClockRanIsAMissAndLeavesTheOutline)
{
    makeScreen();
    screen->activateTouch();
    runFor(2.0); // the go label
    const ui::Point start = outlineCenter();
    window->touchBegan(start);
    runFor(1.0); // the clock starts meanwhile
    ASSERT_TRUE(screen->timer());
    window->touchMoved(screen->matchCenterPoint());
    const auto mark = eventMark();
    window->touchEnded(screen->matchCenterPoint());
    EXPECT_EQ(outlineCenter(), start);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound wrong"}));
    EXPECT_EQ(screen->round().score(), 0);
}

TEST_F(GameDragTest, TouchesCountNeitherDuringTheSpinNorWhilePaused)
{
    startPlaying();
    dropOutlineAt(screen->matchCenterPoint());
    const auto mark = eventMark();
    tapAt(boardTiles().front()->center());
    EXPECT_TRUE(eventsSince(mark).empty());
    runFor(1.0005);
    screen->pauseGame();
    tapAt(boardTiles().front()->center());
    screen->selectionNotMatch();
    screen->selectionMatched();
    EXPECT_TRUE(eventsSince(mark).empty());
    EXPECT_EQ(screen->round().numMatched(), 1);
}

} // namespace
