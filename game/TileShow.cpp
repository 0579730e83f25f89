/*
 * Makes a small picture of the tiles under a target by copying each one into the matching cell of
 * the shape. The shape and the tile list are read during creation, and afterwards the view owns
 * just its copies.
 */
#include "game/TileShow.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/GameParameters.h"
#include "platform/foundation/Log.h"

namespace game {

namespace {

std::size_t filledCells(const TileFrame& shape)
{
    std::size_t count = 0;
    for (int r = 0; r < shape.row(); ++r)
        for (int c = 0; c < shape.col(); ++c)
            if (shape.checkFilledRow(r, c)) ++count;
    return count;
}

} // namespace

std::shared_ptr<TileShow> TileShow::create(const TileFrame& shape, const std::vector<std::shared_ptr<GameTile>>& tiles)
{
    const std::size_t needed = filledCells(shape);
    // Checked before anything is built, since the loop below advances through tiles without an end
    // test. Surplus tiles are ignored.
    if (tiles.size() < needed)
        throw std::invalid_argument("TileShow: " + std::to_string(tiles.size()) + " tiles for " + std::to_string(needed) +
                                    " filled cells");
    std::shared_ptr<TileShow> preview(new TileShow(shape));
    // The iterator moves on filled cells alone: for X./XX, tiles 0, 1 and 2 go to (0, 0), (1, 0)
    // and (1, 1).
    auto next = tiles.begin();
    for (int r = 0; r < shape.row(); ++r)
        for (int c = 0; c < shape.col(); ++c)
            if (shape.checkFilledRow(r, c)) preview->addTile(*next++, r, c);
    return preview;
}

TileShow::TileShow(const TileFrame& shape)
{
    fnd::log("TileShow init");
    const int size = Util::getTileShowSize();
    setFrame({0, 0, static_cast<float>(shape.col() * size), static_cast<float>(shape.row() * size)});
}

TileShow::~TileShow()
{
    fnd::log("TileShow dealloc");
    releaseSubViews();
}

void TileShow::addTile(const std::shared_ptr<GameTile>& tile, int r, int c)
{
    // The caller has already stepped past the null entry, so the tiles after it still land in
    // their own cells.
    if (!tile) return;
    const int size = Util::getTileShowSize();
    auto copy = GameTile::create(tile->idx(), tile->imgName(), tile->imgIdx(), size);
    subViewArr_.push_back(copy);
    addSubview(copy);
    // Whole-number halves: a size of 25 puts the first centre at 12, not 12.5.
    copy->setCenter({static_cast<float>(c * size + size / 2), static_cast<float>(r * size + size / 2)});
}

void TileShow::releaseSubViews()
{
    for (const auto& copy : subViewArr_) copy->removeFromSuperview();
    subViewArr_.clear();
}

void TileShow::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["tiles"] = subViewArr_.size();
}

} // namespace game
