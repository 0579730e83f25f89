// The board and each level's target: dealing, the target place, the outline's start place and
// the preview; clearing and fading the board.

#include "game/GameParameters.h"
#include "game/MainViewController.h"
#include "platform/ui/Button.h"

namespace game {

void MainViewController::fillTilesMatrix()
{
    const int n = round_.boardSize();
    // Row by row, left to right: pickTileToMatch relies on this order when it finds a tile at row
    // * n + col.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) addTileAtRow(r, c);
}

void MainViewController::addTileAtRow(int row, int col)
{
    const BoardTile& drawn = round_.addTileAtRow(row, col);
    // The tile's hint captures the sounds weakly and not the screen, so a tile that outlives the
    // sounds pulses in silence.
    auto tile = GameTile::create(drawn.id, baseImgName_, drawn.icon, tileSize_, [sounds = shell_.sounds] {
        if (const auto board = sounds.lock()) board->playHintSound();
    });
    tilesMatrix_.push_back(tile);
    view()->addSubview(tile);
    const double left = params_.leftOffset, top = params_.topOffset;
    // The half tile is there because the center is set, not the corner. With a left offset of 10
    // and tiles of 42.8, column 2 is centered at 10 + 85.6 + 21.4 = 117.
    tile->setCenter({static_cast<float>(left + col * tileSize_ + tileSize_ * 0.5),
                     static_cast<float>(top + row * tileSize_ + tileSize_ * 0.5)});
}

void MainViewController::pickTileToMatch()
{
    // Marks left from an earlier pick would make disappearNonMatchTiles spare the wrong tiles.
    for (const auto& tile : tilesMatrix_) tile->setToMatch(false);

    const Target& target = round_.pickTarget();
    tileFrame_ = TileFrame::create(target.choice, tileSize_);
    const int rows = tileFrame_->row(), cols = tileFrame_->col();
    const int n = round_.boardSize();
    const int targetRow = target.row, targetCol = target.col;
    const int startRow = target.startRow, startCol = target.startCol;

    const double left = params_.leftOffset, top = params_.topOffset;
    const double ts = tileSize_;
    // The center of the shape's whole box, cells it leaves empty included. A shape of 2 rows and 3
    // columns at row 1, column 0 with 40-point tiles has it 60 right of and 80 below the board's
    // corner.
    matchCenterPoint_ = {static_cast<float>(left + targetCol * ts + cols * ts * 0.5),
                         static_cast<float>(top + targetRow * ts + rows * ts * 0.5)};
    // The start place moved by the margin to the right and twice the margin down, so the
    // outline never lies exactly on tiles.
    tileFrame_->setCenter({static_cast<float>(2 * left + startCol * ts + cols * ts * 0.5),
                           static_cast<float>(top + 2 * left + startRow * ts + rows * ts * 0.5)});

    std::vector<std::shared_ptr<GameTile>> targets;
    targets.reserve(static_cast<std::size_t>(rows * cols));
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            if (tileFrame_->checkFilledRow(j, k)) {
                // On a board 6 wide, cell (1, 2) of a shape at row 2, column 1 is tile (2 + 1) * 6
                // + 1 + 2 = 21. The target must fit the board: a column past the right edge would
                // land in the next row without at() noticing.
                const auto& tile = tilesMatrix_.at(static_cast<std::size_t>((targetRow + j) * n + targetCol + k));
                tile->setToMatch(true);
                targets.push_back(tile);
            }

    tileShow_ = TileShow::create(*tileFrame_, targets);
    tileShow_->setCenter(tileShowView_->center());
    targets.clear();

    view()->addSubview(tileFrame_);
    // Placed under the pause button, so the preview cannot cover it.
    view()->insertSubviewBelow(tileShow_, pauseBtn_);
}

void MainViewController::clearTilesMatrix()
{
    for (const auto& tile : tilesMatrix_) {
        tile->stopShowingClue();
        tile->removeFromSuperview();
    }
    tilesMatrix_.clear();
    // The round's tiles go together with the views, so both start empty when fillTilesMatrix
    // appends to them.
    round_.clearBoard();
}

void MainViewController::releaseTilesMatrix()
{
    clearTilesMatrix();
    tilesMatrix_.shrink_to_fit();
}

void MainViewController::resetTilesMatrix()
{
    // The order is fixed: filling appends, so the old tiles must be gone, and the pick marks tiles
    // that must already be there.
    clearTilesMatrix();
    fillTilesMatrix();
    pickTileToMatch();
}

void MainViewController::clearTileFrame()
{
    if (tileFrame_) tileFrame_->removeFromSuperview();
}

void MainViewController::clearTileShow()
{
    if (tileShow_) tileShow_->removeFromSuperview();
}

void MainViewController::disappearTilesMatrix()
{
    // The tiles only fade; they stay in tilesMatrix_ and in the view until clearTilesMatrix.
    for (const auto& tile : tilesMatrix_) tile->showDisappear();
}

void MainViewController::disappearNonMatchTiles()
{
    for (const auto& tile : tilesMatrix_)
        if (!tile->toMatch()) tile->showDisappear();
}

} // namespace game
