// The rules of a game on the plain model, with scripted draws.

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Round.h"
#include "game/TileFrame.h"

namespace {

using game::DeviceKind;
using game::GameoverMessage;
using game::GameParameters;
using game::Round;

// Hands out the given draws in order and fails on one more.
class ScriptedRandom : public game::RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::initializer_list<long> draws) : draws_(draws) {}
    // Appends behind the draws still waiting, so a test can script the deal first and the target
    // after it.
    void add(std::initializer_list<long> draws) { draws_.insert(draws_.end(), draws); }
    long next() override
    {
        // Calling front() on an empty deque is undefined; the exception turns a surplus draw into
        // a failed test. Checking left() for 0 afterwards catches the opposite case, a draw that
        // was expected but not taken.
        if (draws_.empty()) throw std::logic_error("ScriptedRandom: one draw more than scripted");
        const long draw = draws_.front();
        draws_.pop_front();
        return draw;
    }
    std::size_t left() const { return draws_.size(); }

private:
    std::deque<long> draws_;
};

const GameParameters& phone() { return GameParameters::of(DeviceKind::Phone); }
const GameParameters& tablet() { return GameParameters::of(DeviceKind::Tablet); }

// A round of a 20-icon theme at its first board size, the target's time at 0.
struct Game {
    explicit Game(const GameParameters& parameters, double themeFactor = 1.0) : round(parameters, random)
    {
        // resetGame comes last because setting the time also counts a tick on the target, which
        // would leave its time at 0.1 instead of 0. The script is still empty here, so a draw in
        // any of these four calls would throw.
        round.setTheme(20, themeFactor);
        round.resetLevels();
        round.setRemainingTime(parameters.playTime);
        round.resetGame();
    }
    // A tick is a tenth of a second. The changes it reports are dropped, so tests that look at
    // warnings or clues call round.tick() themselves.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) round.tick();
    }
    // Must stay above round: members are built in the order of their declaration, and the round is
    // given this source. Draws added later reach the round through the same object.
    ScriptedRandom random;
    Round round;
};

TEST(RoundBoardTest, EachIconIsDrawnAgainWhileItShowsOnNMinusThreeTilesAndIdsFollowTheCheckerboard)
{
    Game game(tablet()); // 6 x 6: at most 3 tiles per icon
    for (int i = 0; i < 3; ++i) game.random.add({5});
    // Draws are reduced by the 20 icons of the theme, so 25 and 45 both mean icon 5. Three tiles
    // show it already, and the fourth tile takes 7 after three refusals.
    game.random.add({25, 45, 5, 7}); // icon 5 three times more: refused, then 7
    // Fills the other 32 tiles with icons 9 to 18 three times and 19 twice. That keeps within the
    // limit of three, so nothing is refused and the script runs out exactly.
    for (int i = 3; i < 35; ++i) game.random.add({8 + i / 3});
    game.round.fillBoard();
    EXPECT_EQ(game.random.left(), 0u);
    const auto& board = game.round.board();
    ASSERT_EQ(board.size(), 36u);
    EXPECT_EQ(board[2].icon, 5);
    EXPECT_EQ(board[3].icon, 7);
    EXPECT_EQ(game.round.tilesCounter()[5], 3);
    for (std::size_t i = 0; i < board.size(); ++i) {
        // Odd rows start one higher, so neighbours differ in the parity of their ids, and parity
        // is what picks a tile's background. Row 0 has ids 0 to 5, row 1 has 1 to 6.
        const int row = static_cast<int>(i) / 6, col = static_cast<int>(i) % 6;
        EXPECT_EQ(board[i].id, col + row % 2) << i;
    }
    game.round.clearBoard();
    EXPECT_TRUE(game.round.board().empty());
    // Clearing empties the board but keeps the counters at their full length, set to zero. A count
    // left over would make the next deal refuse icons too early.
    EXPECT_EQ(game.round.tilesCounter().size(), static_cast<std::size_t>(tablet().tileCounterArrSize));
    for (int count : game.round.tilesCounter()) EXPECT_EQ(count, 0);
}

TEST(RoundBoardTest, TheTargetIsDrawnAsShapeRowColumnThenTheStartUntilItDiffersInRowAndColumn)
{
    struct Case {
        std::vector<long> draws; // after the deal
        int choice, row, col, startRow, startCol;
        std::vector<std::size_t> under;
    };
    // On the 4 x 4 board a tile's index is row * 4 + column. The second shape at (1, 1) starts
    // from 5: its top right cell is 5 + 2 = 7, and its lower row is 9, 10 and 11. The draw 17 in
    // the first case gives shape 1, the remainder by 16. A refused start has both its row and its
    // column drawn again.
    const Case cases[] = {
        // 1 x 3 at row 3, column 0; start (3, 1) shares the row: again, (0, 1).
        {{17, 3, 0, 3, 1, 0, 1}, 1, 3, 0, 0, 1, {12, 13, 14}},
        // ..X/XXX at (1, 1); start (2, 1) shares the column: again, (0, 0).
        {{13, 1, 1, 2, 1, 0, 0}, 13, 1, 1, 0, 0, {7, 9, 10, 11}},
        // X/X in column 3; (2, 0) at once.
        {{2, 0, 3, 2, 0}, 2, 0, 3, 2, 0, {3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Game game(phone());
        // Sixteen different icons, as the limit of N minus three lets an icon show on one tile of
        // a 4 x 4 board.
        for (int i = 0; i < 16; ++i) game.random.add({i});
        game.round.fillBoard();
        for (long draw : c.draws) game.random.add({draw});
        const auto& target = game.round.pickTarget();
        EXPECT_EQ(game.random.left(), 0u);
        EXPECT_EQ(target.choice, c.choice);
        EXPECT_EQ(target.row, c.row);
        EXPECT_EQ(target.col, c.col);
        EXPECT_EQ(target.startRow, c.startRow);
        EXPECT_EQ(target.startCol, c.startCol);
        std::vector<std::size_t> under;
        for (std::size_t i = 0; i < game.round.board().size(); ++i)
            if (game.round.board()[i].toMatch) under.push_back(i);
        EXPECT_EQ(under, c.under);
    }
}

// If the two disagreed on a cell, the player would be shown an outline the round does not accept.
// The ranges begin at -1, so both must also give the same answer for a negative choice and for
// cells outside the shape.
TEST(RoundBoardTest, TheShapeTableIsTheOneTheOutlineDraws)
{
    for (int choice = -1; choice <= 17; ++choice) {
        const auto shape = game::TargetShape::of(choice);
        const auto frame = game::TileFrame::create(choice, 10);
        EXPECT_EQ(shape.rows, frame->row()) << choice;
        EXPECT_EQ(shape.cols, frame->col()) << choice;
        for (int r = -1; r <= 2; ++r)
            for (int c = -1; c <= 3; ++c) EXPECT_EQ(shape.filled(r, c), frame->checkFilledRow(r, c)) << choice;
    }
}

// A refused icon is drawn again, so a theme with too few icons would keep the deal drawing without
// end. On the phone the smallest board decides: 15 icons cover 100 tiles at 7 each, but not 16 at
// 1 each. On the tablet it is the largest: 18 x 12 is 216, short of 225, while 19 x 12 is 228.
TEST(RoundBoardTest, AThemeMustFillTheSmallestAndTheLargestBoard)
{
    struct Case {
        DeviceKind kind;
        int icons;
        bool fills;
    };
    // Phone: 16 / 1 and 100 / 7 tiles per icon; tablet: 36 / 3 and 225 / 12.
    const Case cases[] = {{DeviceKind::Phone, 16, true}, {DeviceKind::Phone, 15, false}, {DeviceKind::Tablet, 19, true},
                          {DeviceKind::Tablet, 18, false}, {DeviceKind::Phone, 14, false}};
    for (const auto& c : cases) {
        Round round(GameParameters::of(c.kind));
        round.setTheme(c.icons, 1.0);
        EXPECT_EQ(round.themeFillsBoards(), c.fills) << c.icons;
    }
}

TEST(RoundMatchTest, PointsFallWithTheTicksTheTargetWasUpTimesTheThemeFactor)
{
    struct Case {
        DeviceKind kind;
        double factor;
        int ticks, points;
    };
    // The pairs sit on both sides of a step: 14 ticks on the phone still score 2250 and 15 score
    // 2150; 95 ticks score 0 and 96 score 100. The last row shows that the factor's fraction is
    // dropped: 100 * 1.075 is 107.5 and counts as 107.
    const Case cases[] = {{DeviceKind::Phone, 1.0, 0, 2250},    {DeviceKind::Phone, 1.0, 14, 2250},
                          {DeviceKind::Phone, 1.0, 15, 2150},   {DeviceKind::Phone, 1.0, 95, 0},
                          {DeviceKind::Phone, 1.0, 96, 100},    {DeviceKind::Tablet, 1.0, 16, 2871},
                          {DeviceKind::Tablet, 1.0, 115, 0},    {DeviceKind::Tablet, 1.0, 116, 100},
                          {DeviceKind::TallPhone, 1.05, 10, 2362}, {DeviceKind::Tablet, 1.075, 116, 107}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticks) + " ticks, factor " + std::to_string(c.factor));
        Game game(GameParameters::of(c.kind), c.factor);
        game.ticks(c.ticks);
        const auto outcome = game.round.matched();
        EXPECT_EQ(outcome.points, c.points);
        EXPECT_EQ(outcome.combo, 1);
        EXPECT_EQ(outcome.score, c.points);
        EXPECT_EQ(game.round.numMatched(), 1);
        // A match sets the target's time back to 0, so the next target is scored from the full
        // points again.
        EXPECT_EQ(game.round.lastStartTime(), 0);
    }
}

TEST(RoundMatchTest, AMatchWithinFourSecondsExtendsTheRunUpToTheLargestComboAndALaterOneStartsANewRun)
{
    struct Case {
        DeviceKind kind;
        std::vector<int> ticksBeforeMatches;
        int combo, maxCombo;
    };
    // maxCombo takes in a run when that run ends, which is why it is still 0 after matches that
    // all belong to one run. The tick counts are the waits before the matches in turn; adding 0.1
    // forty times lands just above 4, so 40 ticks already break the run.
    const Case cases[] = {
        {DeviceKind::Phone, {0, 39}, 2, 0},                // 3.9 s: still the run
        {DeviceKind::Phone, {0, 40}, 1, 1},                // 4.000000000000002 s: a new run
        {DeviceKind::Phone, {0, 39, 40}, 1, 2},            // the run of two ends and is kept
        {DeviceKind::Phone, {0, 0, 0, 0, 0, 41}, 1, 5},    // the run ends at the slow match
        {DeviceKind::Phone, std::vector<int>(8, 0), 7, 0}, // the phone's largest
        {DeviceKind::Tablet, std::vector<int>(12, 0), 11, 0},
    };
    for (const auto& c : cases) {
        Game game(GameParameters::of(c.kind));
        for (int ticks : c.ticksBeforeMatches) {
            game.ticks(ticks);
            game.round.matched();
        }
        EXPECT_EQ(game.round.currCombo(), c.combo);
        EXPECT_EQ(game.round.maxCombo(), c.maxCombo);
    }
}

TEST(RoundMatchTest, TheScoreAddsThePointsTimesTheComboAndAMissEndsTheRun)
{
    Game game(phone());
    EXPECT_EQ(game.round.matched().score, 2250);
    game.ticks(39);
    const auto second = game.round.matched();
    EXPECT_EQ(second.combo, 2);
    // The second match is multiplied by its own combo of 2, while the 2250 of the first stays as
    // it was.
    EXPECT_EQ(second.score, 2250 + 2 * second.points);
    // The miss sets the combo to 0 and keeps the run of two as the best. Score and number of
    // matches are untouched.
    game.round.missed();
    EXPECT_EQ(game.round.currCombo(), 0);
    EXPECT_EQ(game.round.maxCombo(), 2);
    EXPECT_EQ(game.round.result().score, second.score);
    EXPECT_EQ(game.round.result().bestRun, 2);
    EXPECT_EQ(game.round.result().matches, 2);
}

// Both resets clear the score and the match count but leave the combo at 4, so the first match of
// the new game counts five times.
TEST(RoundMatchTest, TheRunCarriesIntoTheNextGame)
{
    Game game(phone());
    for (int i = 0; i < 4; ++i) game.round.matched();
    game.round.resetLevels();
    game.round.resetGame();
    EXPECT_EQ(game.round.score(), 0);
    EXPECT_EQ(game.round.numMatched(), 0);
    EXPECT_EQ(game.round.matched().combo, 5);
}

TEST(RoundLevelTest, GrowthLevelsComeFurtherApartAndGrowTheBoardUpToTheLargest)
{
    struct Case {
        DeviceKind kind;
        std::vector<std::pair<int, int>> growths; // level, board size
    };
    // The gaps between growth levels widen by one: 5, 6, 7, 8 and so on, giving 5, 11, 18, 26. The
    // last entry repeats the largest size: a growth level is still reported as grown when the
    // board can get no larger.
    const Case cases[] = {
        {DeviceKind::Phone, {{5, 5}, {11, 6}, {18, 7}, {26, 8}, {35, 9}, {45, 10}, {56, 10}}},
        {DeviceKind::Tablet,
         {{5, 7}, {11, 8}, {18, 9}, {26, 10}, {35, 11}, {45, 12}, {56, 13}, {68, 14}, {81, 15}, {95, 15}}},
    };
    for (const auto& c : cases) {
        Game game(GameParameters::of(c.kind));
        std::vector<std::pair<int, int>> growths;
        for (int level = 1; level <= c.growths.back().first; ++level) {
            const auto change = game.round.nextLevel();
            EXPECT_EQ(change.level, level);
            EXPECT_EQ(change.boardSize, game.round.boardSize());
            if (change.grew) growths.emplace_back(level, change.boardSize);
        }
        EXPECT_EQ(growths, c.growths);
    }
}

TEST(RoundLevelTest, AGrowthLevelAddsATenthOfTheWholeSecondsRoundedUp)
{
    // The fraction of a second goes first, and then the tenth is rounded up: 50.9 becomes 50 and
    // gives 5, where 5.09 rounded up would give 6. 51.0 gives 5.1 and so 6. With 0.4 no whole
    // second is left and nothing is added.
    const std::pair<double, double> cases[] = {{45.3, 5}, {50.9, 5}, {51.0, 6}, {0.4, 0}, {9.5, 1}, {90, 9}};
    for (const auto& [left, added] : cases) {
        Game game(phone());
        game.round.setRemainingTime(left);
        EXPECT_EQ(game.round.timeExtension(), added) << left;
    }
}

TEST(RoundClockTest, TheClockWarnsInTheLastTenSecondsOnceASecondAndEndsOneTickAfterZeroIsReached)
{
    struct Case {
        DeviceKind kind;
        int lastAbove10; // the last tick that leaves more than 10 s
        int lastAbove0;  // the last tick that leaves time
    };
    // In tenths of a second, 90 s of phone time would be used up at tick 900. Repeated subtraction
    // leaves a tiny rest there, so the time is up on tick 901; the tablet's 120 s end on tick 1201
    // in the same way.
    for (const Case c : {Case{DeviceKind::Phone, 800, 900}, Case{DeviceKind::Tablet, 1100, 1200}}) {
        Game game(GameParameters::of(c.kind));
        std::vector<int> warningSeconds;
        for (int tick = 1; tick <= c.lastAbove0; ++tick) {
            const auto change = game.round.tick();
            ASSERT_FALSE(change.timeUp) << tick;
            EXPECT_EQ(change.warning, tick > c.lastAbove10) << tick;
            if (change.warningSecond) warningSeconds.push_back(tick);
        }
        EXPECT_GT(game.round.remainingTime(), 0);
        std::vector<int> expected;
        // Nine seconds are reported, for the phone at ticks 810, 820 and on to 890. Neither the 10
        // s mark nor the end brings one.
        for (int second = 9; second >= 1; --second) expected.push_back(c.lastAbove10 + 10 * (10 - second));
        EXPECT_EQ(warningSeconds, expected);
        // The end of the time takes one draw to choose the hint: the odd 3 gives Hint2, the even 4
        // below gives Hint1. Scripting it this late means a draw on an earlier tick would throw.
        game.random.add({3});
        const auto end = game.round.tick();
        EXPECT_TRUE(end.timeUp);
        EXPECT_STREQ(end.hintKey, "Hint2");
        EXPECT_LT(end.seconds, 0);
    }
    Game even(phone());
    even.random.add({4});
    EXPECT_STREQ(even.round.setRemainingTime(0).hintKey, "Hint1");
}

TEST(RoundClockTest, TheClueStartsOnTheFirstTargetTileOnceTheTargetIsUpLongerThanTheDelay)
{
    for (const auto& [kind, clueTick] : {std::pair{DeviceKind::TallPhone, 81}, std::pair{DeviceKind::Tablet, 101}}) {
        Game game(GameParameters::of(kind));
        const auto n = static_cast<std::size_t>(game.round.boardSize());
        // The numbers wrap at the theme's 20 icons. The tablet's 36 tiles then show an icon at
        // most twice, under its limit of three, so the deal takes exactly one draw per tile.
        for (std::size_t i = 0; i < n * n; ++i) game.random.add({static_cast<long>(i)});
        game.round.fillBoard();
        game.random.add({7, 1, 0, 0, 1}); // XX/XX at (1, 0); start (0, 1)
        game.round.pickTarget();
        // On the tall phone 80 ticks, or 8 s, bring no clue and the 81st does; on the tablet it is
        // the 101st.
        for (int tick = 1; tick < clueTick; ++tick) ASSERT_FALSE(game.round.tick().clueTile) << tick;
        EXPECT_EQ(game.round.tick().clueTile, n); // row 1, column 0
    }
}

TEST(RoundClockTest, SettingTheTimeCountsATickOnTheTargetButTheTimeUpDoesNot)
{
    Game game(phone());
    EXPECT_EQ(game.round.lastStartTime(), 0);
    game.round.setRemainingTime(game.round.remainingTime() + game.round.timeExtension()); // a growth level
    EXPECT_EQ(game.round.lastStartTime(), 0.1);
    // The tick counted by setting the time makes these 14 into 15, which is why the match scores
    // 2150 and not the 2250 of 14 ticks.
    game.ticks(14); // 1.5 s on the target: past the band that scores the most
    EXPECT_EQ(game.round.matched().points, 2150);

    game.round.setRemainingTime(0.05);
    EXPECT_EQ(game.round.lastStartTime(), 0.1);
    game.random.add({0});
    // 0.05 s less a tick is below zero. The target's time stays at 0.1, so the tick that ends the
    // game is not charged to it.
    EXPECT_TRUE(game.round.tick().timeUp);
    EXPECT_EQ(game.round.lastStartTime(), 0.1);
}

TEST(RoundClockTest, NoClueStartsWithLessThanThreeSecondsLeft)
{
    Game game(phone());
    for (int i = 0; i < 16; ++i) game.random.add({i});
    game.round.fillBoard();
    game.random.add({0, 0, 0, 1, 1});
    game.round.pickTarget();
    // Puts the target well past the clue delay without running ticks, which would use up the clock
    // as well. Setting the time reports a clue just as a tick does.
    game.round.setLastStartTime(20);
    EXPECT_TRUE(game.round.setRemainingTime(3.05).clueTile);
    EXPECT_FALSE(game.round.setRemainingTime(2.95).clueTile);
}

TEST(RoundOverTest, TheMessageIsTheNewThemeTheNewBestOrTheDraws)
{
    struct Case {
        int gamesFinished;
        bool newBest;
        std::vector<long> draws;
        GameoverMessage message;
    };
    // Finishing 15, 30 or 50 games comes before a new best, and a new best before the draw; the
    // empty scripts show that neither of those two takes a draw. The same draw of 4 gives
    // PlayMoreUnlock at 40 games but FullGamePromo at 60, beyond the last of the three counts.
    const Case cases[] = {
        {15, true, {}, GameoverMessage::JustUnlocked}, {30, false, {}, GameoverMessage::JustUnlocked},
        {50, false, {}, GameoverMessage::JustUnlocked}, {7, true, {}, GameoverMessage::NewBest},
        {40, false, {4}, GameoverMessage::PlayMoreUnlock}, {40, false, {3}, GameoverMessage::FullGamePromo},
        {1, false, {5}, GameoverMessage::Hint},         {60, false, {4}, GameoverMessage::FullGamePromo},
        {60, false, {1}, GameoverMessage::Hint},        {51, false, {7}, GameoverMessage::Hint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamesFinished);
        ScriptedRandom random;
        for (long draw : c.draws) random.add({draw});
        Round round(phone(), random);
        EXPECT_EQ(round.gameoverMessage(c.gamesFinished, c.newBest), c.message);
        EXPECT_EQ(random.left(), 0u);
    }
}

} // namespace
