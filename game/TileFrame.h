#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/TargetShape.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace game {

// Told by a target outline when its match spin has ended (the game screen controller).
class TileFrameDelegate {
public:
    virtual ~TileFrameDelegate() = default;
    virtual void doneShowMatched() = 0;
};

// The target shape of one level: one of 16 shapes of at most 2 rows by 3 columns, an outline
// picture on each filled cell at the board's tile size. The view is transparent and takes
// touches over its whole rectangle, empty cells included (the cells take none of their own),
// so a touch anywhere on it lands on the outline itself. Its owner places it.
//
// The shapes by choice are those of TargetShape.
class TileFrame : public ui::View {
public:
    static constexpr int kGridRows = TargetShape::kGridRows;
    static constexpr int kGridCols = TargetShape::kGridCols;

    // A new idle outline of the shape at the tile size, frame (0, 0, cols x size, rows x size).
    static std::shared_ptr<TileFrame> create(int choice, double tileSize);
    ~TileFrame() override;

    std::string className() const override { return "TileFrame"; }

    // Whether the cell of the 2 x 3 grid is filled; cells outside the shape are not. Any cell
    // outside the grid answers false.
    bool checkFilledRow(int r, int c) const;

    // The match spin: over 1.0 s every cell turns by 3.14 radians (+ for an odd draw of
    // random(), - for an even one), each about its own centre, while the outline fades to
    // transparent; then the controller, if it is still there, gets doneShowMatched once. The
    // outline stays where it is, transparent, until its owner removes it.
    void showMatched(std::weak_ptr<TileFrameDelegate> controller);

    // Removes every cell view.
    void releaseSubViews();

    // Rows (1 or 2) and columns (1 to 3) of the shape.
    int row() const { return row_; }
    int col() const { return col_; }
    // Set by the game screen while the player drags the outline; false when made.
    bool activated() const { return activated_; }
    void setActivated(bool activated) { activated_ = activated; }

    // rows, cols, tileSize, activated and the filled cells as [row, column] pairs.
    void describeForDriver(nlohmann::json& out) const override;

private:
    TileFrame(int choice, double tileSize);
    void addCells();
    void addTileFrameAtRow(int r, int c);

    TargetShape shape_;
    int row_;
    int col_;
    double tileSize_;
    bool activated_ = false;
    std::vector<std::shared_ptr<ui::ImageView>> subViewArr_;
};

} // namespace game
