/*
 * Checks the board, the target and the outline on the game screen, partly against a replay of the
 * game's random draws and partly against rules that hold for any seed. The replay starts from the
 * screen's seed and must draw in the screen's order: the deal, the target, then for each match the
 * spin, a new deal if the board grows, and the next target. One draw too many or too few shifts
 * every later expectation. Positions are worked out from the tile size and the device's margins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;
using gametest::PredictedTarget;

// Adds half the shape's size because a start place names the top left cell, while the outline is
// placed by its center. With tiles of 75 points, start column 1 and a shape 3 columns wide, x is 2
// * left + 75 + 112.5.
ui::Point startCenter(const PredictedTarget& t, double ts)
{
    const auto shape = game::TileFrame::create(t.shape, ts);
    const double left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
    return {static_cast<float>(2 * left + t.startCol * ts + shape->col() * ts * 0.5),
            static_cast<float>(top + 2 * left + t.startRow * ts + shape->row() * ts * 0.5)};
}

class GameBoardTest : public GameScreenTest {
protected:
    // The level's target as the screen shows it matches the prediction: shape, place, the
    // outline's start, the marked tiles and the preview's icons in the shape's cell order.
    void expectTarget(const PredictedTarget& t)
    {
        // The tile size of 10 does not matter here: only rows, columns and filled cells are read
        // from this shape.
        const auto shape = game::TileFrame::create(t.shape, 10);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(outline());
        const auto& shown = *outline();
        ASSERT_EQ(shown.row(), shape->row());
        ASSERT_EQ(shown.col(), shape->col());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(shown.checkFilledRow(r, c), shape->checkFilledRow(r, c));
        const int n = boardSize();
        const double ts = tileSizeFor(n);
        EXPECT_EQ(boardTiles().front()->frame().size.width, static_cast<float>(ts));
        EXPECT_EQ(shown.center(), startCenter(t, ts));

        std::vector<int> marked, previewIcons;
        // Turns each filled cell into a row by row board index. On a board 4 wide, with the target
        // at row 1, column 2, the shape's cell (1, 0) is tile (1 + 1) * 4 + 2 + 0 = 10.
        for (int r = 0; r < shown.row(); ++r)
            for (int c = 0; c < shown.col(); ++c)
                if (shown.checkFilledRow(r, c)) marked.push_back((t.targetRow + r) * n + t.targetCol + c);
        // Collected in board order, which visits the marked tiles in the shape's cell order, so
        // the list compares directly with the preview's subviews.
        std::vector<int> expectedIcons;
        for (int i = 0; i < n * n; ++i) {
            const auto tile = boardTiles()[static_cast<std::size_t>(i)];
            const bool under = std::find(marked.begin(), marked.end(), i) != marked.end();
            EXPECT_EQ(tile->toMatch(), under) << "tile " << i;
            if (under) expectedIcons.push_back(tile->imgIdx());
        }
        ASSERT_TRUE(preview());
        for (const auto& view : preview()->subviews())
            previewIcons.push_back(std::dynamic_pointer_cast<game::GameTile>(view)->imgIdx());
        EXPECT_EQ(previewIcons, expectedIcons);
    }

    std::vector<int> boardIcons() const
    {
        std::vector<int> icons;
        for (const auto& tile : boardTiles()) icons.push_back(tile->imgIdx());
        return icons;
    }

    // The spin direction of the outline's cells: +1 for +3.14 radians, -1 for -3.14.
    int spinDirection() const
    {
        // 3.14 stops just short of pi, so the sine of the turn is about 0.0016 either side of zero
        // and its sign still tells the direction.
        const auto& cell = outline()->subviews().front();
        return cell->transform().b > 0 ? 1 : -1;
    }
};

TEST_F(GameBoardTest, ASeededGameIsPredictableDrawByDraw)
{
    useDevice("phone");
    makeScreen();
    // The seed depends on the clock's second, so the replay is made before any runFor moves the
    // time.
    gametest::RandomReplay random(seedNow());
    screen->activateTouch();

    EXPECT_EQ(boardIcons(), gametest::predictDeal(random, 4, 20));
    PredictedTarget target = gametest::predictTarget(random, 4);
    expectTarget(target);
    runFor(kStartToClock + 0.001);

    // Six matches take in the growth after the fifth and one match on the larger board.
    for (int match = 1; match <= 6; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        // A drop on the predicted place matches: the outline lands on it.
        const ui::Point place = placeCenter(target.targetRow, target.targetCol, outline()->row(), outline()->col(),
                                            tileSizeFor(boardSize()));
        const auto mark = eventMark();
        dropOutlineAt(place);
        EXPECT_EQ(outlineCenter(), place);
        EXPECT_EQ(eventsSince(mark), std::vector<std::string>{"sound correct"});
        // This draw comes before those of the next level, and an odd number means +1.
        EXPECT_EQ(spinDirection(), random.next() % 2 != 0 ? 1 : -1);
        runFor(1.0005);
        if (match == 5) {
            // The growth level: the board fades, and the 5 x 5 board is dealt a second after
            // the spin.
            EXPECT_EQ(boardTiles().front()->alpha(), 0);
            runFor(1.0);
            EXPECT_EQ(boardSize(), 5);
            EXPECT_EQ(boardIcons(), gametest::predictDeal(random, 5, 20));
        }
        // Predicted after any new deal, with the size the board has now.
        target = gametest::predictTarget(random, boardSize());
        expectTarget(target);
    }

    // The time-out: the hint key, then the message's draw (first game, no new best).
    screen->setRemainingTime(0.15);
    // The first tick leaves about 0.05 s, the second goes below zero and ends the game.
    runTicks(2);
    // Both numbers are drawn even when the message is not a hint. A second draw of 8 gives 8 % 3 =
    // 2, which shows the hint the first draw picked.
    const bool secondHint = random.next() % 2 != 0;
    const long draw = random.next();
    ASSERT_FALSE(screen->gameoverView()->isHidden());
    const std::string expected = draw % 3 == 1   ? menu().getPlayMoreUnlockText()
                                 : draw % 3 == 0 ? fnd::localized("FullGamePromoLabel")
                                                 : fnd::localized(secondHint ? "Hint2" : "Hint1");
    EXPECT_EQ(screen->gameoverMsgLabel()->text(), expected);
}

TEST_F(GameBoardTest, TheFirstPhoneBoardShowsSixteenDifferentIcons)
{
    for (int game = 0; game < 20; ++game) {
        makeScreen();
        screen->activateTouch();
        std::vector<int> icons = boardIcons();
        std::sort(icons.begin(), icons.end());
        // Sorting brings equal icons together, so unique returns the end only if no icon repeats.
        EXPECT_EQ(std::unique(icons.begin(), icons.end()), icons.end());
        for (const int icon : icons) EXPECT_LT(icon, 20);
        screen->pauseGame();
        runFor(1); // a new second, a new seed
    }
}

TEST_F(GameBoardTest, TilesLieOnTheGridUnderTheTopMarginWithACheckerboardOfIds)
{
    for (const char* device : {"phone", "tall", "tablet"}) {
        SCOPED_TRACE(device);
        useDevice(device);
        makeScreen();
        screen->activateTouch();
        const int n = boardSize();
        ASSERT_EQ(n, Util::getGameMinNumCols());
        const double ts = tileSizeFor(n), left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const auto tile = boardTiles()[static_cast<std::size_t>(r * n + c)];
                // Worked out in double and rounded to float once, since the centers are compared
                // exactly.
                EXPECT_EQ(tile->center(), (ui::Point{static_cast<float>(left + c * ts + ts * 0.5),
                                                     static_cast<float>(top + r * ts + ts * 0.5)}));
                // Row 0 counts 0, 1, 2, 3 and row 1 counts 1, 2, 3, 4, so neighbours across and
                // down differ between odd and even.
                EXPECT_EQ(tile->idx(), c + r % 2);
                EXPECT_EQ(tile->frame().size.width, static_cast<float>(ts));
                EXPECT_EQ(tile->superview(), screen->view());
            }
        screen->pauseGame();
    }
}

TEST_F(GameBoardTest, AnOrdinaryLevelKeepsTheBoardAndTheStartPlaceDiffersInRowAndColumn)
{
    startPlaying();
    // A copy of the tile pointers: comparing it later shows that the very same tiles stay, not
    // just equal icons.
    const auto before = boardTiles();
    // Stops at four because the fifth match grows the board.
    for (int match = 1; match <= 4; ++match) {
        playMatch();
        EXPECT_EQ(boardTiles(), before);
        for (const auto& tile : before) EXPECT_EQ(tile->alpha(), 1);
        // The outline's start, back on the grid, is another row and another column than the
        // marked tiles'.
        const double ts = tileSizeFor(boardSize()), left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
        // Solves startCenter for the column and row. With tiles of 75 points and a shape 2 columns
        // wide, a center 225 points right of 2 * left gives (225 - 75) / 75 = column 2.
        const auto& shown = *outline();
        const double startCol = (shown.center().x - 2 * left - shown.col() * ts * 0.5) / ts;
        const double startRow = (shown.center().y - top - 2 * left - shown.row() * ts * 0.5) / ts;
        const auto [targetRow, targetCol] = targetPlace();
        // Rounded because the center is kept in floats and may not divide into an exact whole
        // number.
        EXPECT_NE(std::lround(startCol), targetCol);
        EXPECT_NE(std::lround(startRow), targetRow);
    }
}

// The round's counters after a clear are in RoundTest.
TEST_F(GameBoardTest, ClearingTakesEveryTileOff)
{
    startPlaying();
    // Copied before the clear, as the board's own list is empty afterwards and would leave no tile
    // to ask.
    const auto tiles = boardTiles();
    screen->clearTilesMatrix();
    EXPECT_TRUE(boardTiles().empty());
    for (const auto& tile : tiles) EXPECT_EQ(tile->superview(), nullptr);
}

} // namespace
