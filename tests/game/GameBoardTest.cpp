#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;
using gametest::PredictedTarget;

ui::Point targetCenter(const PredictedTarget& t, double ts)
{
    const auto shape = game::TileFrame::create(t.shape, ts);
    const double left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
    return {static_cast<float>(left + t.targetCol * ts + shape->col() * ts * 0.5),
            static_cast<float>(top + t.targetRow * ts + shape->row() * ts * 0.5)};
}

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
        const auto shape = game::TileFrame::create(t.shape, 10);
        const auto& outline = *screen->tileFrame();
        ASSERT_EQ(outline.row(), shape->row());
        ASSERT_EQ(outline.col(), shape->col());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(outline.checkFilledRow(r, c), shape->checkFilledRow(r, c));
        const double ts = screen->tileSize();
        EXPECT_EQ(screen->matchCenterPoint(), targetCenter(t, ts));
        EXPECT_EQ(outline.center(), startCenter(t, ts));

        const int n = screen->round().boardSize();
        std::vector<int> marked, previewIcons;
        for (int r = 0; r < outline.row(); ++r)
            for (int c = 0; c < outline.col(); ++c)
                if (outline.checkFilledRow(r, c)) marked.push_back((t.targetRow + r) * n + t.targetCol + c);
        std::vector<int> expectedIcons;
        for (int i = 0; i < n * n; ++i) {
            const auto tile = boardTiles()[static_cast<std::size_t>(i)];
            const bool under = std::find(marked.begin(), marked.end(), i) != marked.end();
            EXPECT_EQ(tile->toMatch(), under) << "tile " << i;
            if (under) expectedIcons.push_back(tile->imgIdx());
        }
        for (const auto& view : screen->tileShow()->subviews())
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
        const auto& cell = screen->tileFrame()->subviews().front();
        return cell->transform().b > 0 ? 1 : -1;
    }
};

TEST_F(GameBoardTest, ASeededGameIsPredictableDrawByDraw)
{
    useDevice("phone");
    makeScreen();
    gametest::RandomReplay random(seedNow());
    screen->activateTouch();

    EXPECT_EQ(boardIcons(), gametest::predictDeal(random, 4, 20));
    expectTarget(gametest::predictTarget(random, 4));
    runFor(kStartToClock + 0.001);

    for (int match = 1; match <= 6; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        dropOutlineAt(screen->matchCenterPoint());
        EXPECT_EQ(spinDirection(), random.next() % 2 != 0 ? 1 : -1);
        runFor(1.0005);
        if (match == 5) {
            // The growth level: the 5 x 5 board is dealt a second after the spin.
            EXPECT_FALSE(screen->timer());
            runFor(1.0);
            EXPECT_EQ(screen->round().boardSize(), 5);
            EXPECT_EQ(boardIcons(), gametest::predictDeal(random, 5, 20));
        }
        expectTarget(gametest::predictTarget(random, screen->round().boardSize()));
        ASSERT_TRUE(screen->timer());
    }

    // The time-out: the hint key, then the message's draw (first game, no new best).
    screen->setRemainingTime(0.15);
    runTicks(2);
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
        const int n = screen->round().boardSize();
        const double ts = screen->tileSize(), left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const auto tile = boardTiles()[static_cast<std::size_t>(r * n + c)];
                EXPECT_EQ(tile->center(), (ui::Point{static_cast<float>(left + c * ts + ts * 0.5),
                                                     static_cast<float>(top + r * ts + ts * 0.5)}));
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
    const auto before = boardTiles();
    for (int match = 1; match <= 4; ++match) {
        playMatch();
        EXPECT_EQ(boardTiles(), before);
        for (const auto& tile : before) EXPECT_EQ(tile->alpha(), 1);
        // The outline's start, back on the grid, is another row and another column.
        const double ts = screen->tileSize(), left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
        const auto& outline = *screen->tileFrame();
        const double startCol = (outline.center().x - 2 * left - outline.col() * ts * 0.5) / ts;
        const double startRow = (outline.center().y - top - 2 * left - outline.row() * ts * 0.5) / ts;
        const double targetCol = (screen->matchCenterPoint().x - left - outline.col() * ts * 0.5) / ts;
        const double targetRow = (screen->matchCenterPoint().y - top - outline.row() * ts * 0.5) / ts;
        EXPECT_NE(std::lround(startCol), std::lround(targetCol));
        EXPECT_NE(std::lround(startRow), std::lround(targetRow));
    }
}

TEST_F(GameBoardTest, ClearingTakesEveryTileOffAndZeroesTheCounters)
{
    startPlaying();
    const auto tiles = boardTiles();
    screen->clearTilesMatrix();
    EXPECT_TRUE(boardTiles().empty());
    for (const auto& tile : tiles) EXPECT_EQ(tile->superview(), nullptr);
    for (const int count : screen->round().tilesCounter()) EXPECT_EQ(count, 0);
    EXPECT_EQ(screen->round().tilesCounter().size(), static_cast<std::size_t>(Util::getTileCounterArrSize()));
}

} // namespace
