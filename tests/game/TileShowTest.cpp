/*
 * Checks the small preview that copies a shape's tiles at a size set by the device, whatever the
 * size of the board tiles. Each test makes a shape and a list of board tiles, hands both to
 * TileShow::create and inspects the copies among the preview's subviews. Tiles are matched to
 * filled cells in row order, so the position in the list decides where a copy lands. The device
 * has to be chosen before the preview is made, as the copy size depends on it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/TileShow.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::GameTile;
using game::TileFrame;
using game::TileShow;
using ui::Point;

class TileShowTest : public gametest::GameTest {
protected:
    // Board tiles of different ids and icons, as the game screen hands them over.
    static std::vector<std::shared_ptr<GameTile>> boardTiles(int count, double size)
    {
        std::vector<std::shared_ptr<GameTile>> tiles;
        // Ids start at 1 and icon indexes at 0, so a mix-up of the two shows: the third tile has
        // id 3 and icon 2.
        for (int i = 0; i < count; ++i) tiles.push_back(GameTile::create(i + 1, "things", i, size));
        return tiles;
    }

    static std::shared_ptr<GameTile> copyAt(const TileShow& preview, std::size_t index)
    {
        // The index is checked and throws when out of range, while a subview that is not a
        // GameTile comes back as null.
        return std::dynamic_pointer_cast<GameTile>(preview.subviews().at(index));
    }
};

TEST_F(TileShowTest, OnAPhoneChoice10IsLaidOutInFortyPointCopiesInRowOrder)
{
    useDevice("phone");
    const auto shape = TileFrame::create(10, 75);
    auto tiles = boardTiles(4, 75);
    const auto preview = TileShow::create(*shape, tiles);
    EXPECT_EQ(preview->frame(), (ui::Rect{0, 0, 120, 80}));
    ASSERT_EQ(preview->subviews().size(), 4u);
    // Choice 10 fills columns 0 and 1 of row 0, then columns 1 and 2 of row 1. With 40 point
    // copies the third tile is at column 1, row 1: (1 * 40 + 20, 1 * 40 + 20) = (60, 60).
    const Point centres[] = {{20, 20}, {60, 20}, {60, 60}, {100, 60}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto copy = copyAt(*preview, i);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, tiles[i]); // a copy, not the board tile
        EXPECT_EQ(copy->center(), centres[i]);
        EXPECT_EQ(copy->bounds().size, (ui::Size{40, 40}));
        EXPECT_EQ(copy->idx(), tiles[i]->idx());
        EXPECT_EQ(copy->imgName(), tiles[i]->imgName());
        EXPECT_EQ(copy->imgIdx(), tiles[i]->imgIdx());
        // Same background parity and icon as the board tile, icon inset by 5 points.
        const auto background = std::dynamic_pointer_cast<ui::ImageView>(copy->subviews().at(0));
        const auto icon = std::dynamic_pointer_cast<ui::ImageView>(copy->subviews().at(1));
        // An even i means an odd id, i + 1, and that goes with tilebg1.png.
        EXPECT_EQ(background->imageName(), i % 2 == 0 ? "tilebg1.png" : "tilebg0.png");
        EXPECT_EQ(icon->imageName(), "things0" + std::to_string(i) + ".png");
        EXPECT_EQ(icon->frame(), (ui::Rect{5, 5, 30, 30}));
    }
    EXPECT_EQ(tiles[0]->superview(), nullptr); // the board tiles stay where they were
}

TEST_F(TileShowTest, OnATabletChoice2IsTwoEightyPointCopiesHigh)
{
    useDevice("tablet");
    const auto shape = TileFrame::create(2, 120);
    const auto preview = TileShow::create(*shape, boardTiles(2, 120));
    EXPECT_EQ(preview->frame(), (ui::Rect{0, 0, 80, 160}));
    ASSERT_EQ(preview->subviews().size(), 2u);
    EXPECT_EQ(copyAt(*preview, 0)->center(), (Point{40, 40}));
    EXPECT_EQ(copyAt(*preview, 1)->center(), (Point{40, 120}));
    const auto icon = std::dynamic_pointer_cast<ui::ImageView>(copyAt(*preview, 1)->subviews().at(1));
    // The inset stays at 5 points on the larger copy and does not scale with it: 80 - 2 * 5 = 70.
    EXPECT_EQ(icon->frame(), (ui::Rect{5, 5, 70, 70}));
}

TEST_F(TileShowTest, TheTileListCanBeEmptiedOrReusedAtOnce)
{
    const auto shape = TileFrame::create(1, 30);
    auto tiles = boardTiles(3, 30);
    const auto preview = TileShow::create(*shape, tiles);
    // Clearing and refilling the list would show up in the preview if it kept the list or looked
    // at it later. The third copy must still carry id 3, which the new list of one tile does not
    // have.
    tiles.clear();
    tiles = boardTiles(1, 30);
    ASSERT_EQ(preview->subviews().size(), 3u);
    EXPECT_EQ(copyAt(*preview, 2)->idx(), 3);
    EXPECT_EQ(copyAt(*preview, 2)->imgIdx(), 2);
}

TEST_F(TileShowTest, ExtraTilesAreIgnoredAndANullTileLeavesItsCellEmpty)
{
    const auto shape = TileFrame::create(0, 30);
    auto tiles = boardTiles(5, 30);
    EXPECT_EQ(TileShow::create(*shape, tiles)->subviews().size(), 2u);

    // A null entry still uses up its cell. The second tile therefore stays in the second cell,
    // centred at (60, 20), and does not move up into the gap.
    tiles[0] = nullptr;
    const auto preview = TileShow::create(*shape, tiles);
    ASSERT_EQ(preview->subviews().size(), 1u);
    EXPECT_EQ(copyAt(*preview, 0)->idx(), 2);
    EXPECT_EQ(copyAt(*preview, 0)->center(), (Point{60, 20}));
}

TEST_F(TileShowTest, FewerTilesThanFilledCellsIsAnErrorBeforeAnythingIsMade)
{
    const auto shape = TileFrame::create(7, 30);
    logged.clear();
    // Choice 7 has four filled cells and gets three tiles. The count of zero below shows that the
    // check comes before the preview is constructed.
    EXPECT_THROW(TileShow::create(*shape, boardTiles(3, 30)), std::invalid_argument);
    EXPECT_EQ(timesLogged("TileShow init"), 0);
}

TEST_F(TileShowTest, LogsItsStartAndEndAndReleasesItsCopies)
{
    const auto shape = TileFrame::create(7, 30);
    auto preview = TileShow::create(*shape, boardTiles(4, 30));
    EXPECT_EQ(timesLogged("TileShow init"), 1);
    // The shared pointer from copyAt is gone at the end of this statement, so the weak pointer can
    // expire as soon as the preview lets go of its copy.
    std::weak_ptr<GameTile> copy = copyAt(*preview, 0);
    preview->releaseSubViews();
    EXPECT_TRUE(preview->subviews().empty());
    EXPECT_TRUE(copy.expired());
    preview.reset();
    EXPECT_EQ(timesLogged("TileShow dealloc"), 1);
}

TEST_F(TileShowTest, DriverSeesTheCopies)
{
    // The shape is a temporary that dies at the end of this statement, so describing the preview
    // afterwards must not need it.
    const auto preview = TileShow::create(*TileFrame::create(8, 30), boardTiles(4, 30));
    nlohmann::json out;
    preview->describeForDriver(out);
    EXPECT_EQ(out["class"], "TileShow");
    EXPECT_EQ(out["tiles"], 4);
}

} // namespace
