#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/GameTile.h"
#include "game/TileFrame.h"
#include "platform/ui/View.h"

namespace game {

// The target preview: small copies of the board tiles under the current target, laid out in
// the target's shape at the preview tile size (Util::getTileShowSize). Each copy has the id,
// base word and icon of the tile it copies, so it shows the same background and icon. It keeps
// nothing of the shape or the tile list it was made from, and never changes afterwards. Its
// owner places it.
class TileShow : public ui::View {
public:
    // A preview of frame (0, 0, cols x P, rows x P). `tiles` are the board tiles under the
    // shape's filled cells in row-major order (a null entry leaves its cell empty); fewer
    // tiles than filled cells throw std::invalid_argument.
    static std::shared_ptr<TileShow> create(const TileFrame& shape, const std::vector<std::shared_ptr<GameTile>>& tiles);
    ~TileShow() override;

    std::string className() const override { return "TileShow"; }

    // Removes every copy.
    void releaseSubViews();

    // The number of copies shown (the copies describe themselves as GameTiles).
    void describeForDriver(nlohmann::json& out) const override;

private:
    explicit TileShow(const TileFrame& shape);
    void addTile(const std::shared_ptr<GameTile>& tile, int r, int c);

    std::vector<std::shared_ptr<GameTile>> subViewArr_;
};

} // namespace game
