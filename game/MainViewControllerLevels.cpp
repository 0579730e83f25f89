// Levels: a new target after each match, and at growth levels a larger board with added time.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameParameters.h"
#include "game/MainViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

namespace game {

namespace {
constexpr double kRebuildDelay = 1.0;
} // namespace

void MainViewController::doneShowMatched()
{
    clearTileFrame();
    clearTileShow();
    setLevel(level_ + 1);
    if (level_ != nextTimeExt_) {
        pickTileToMatch();
        beginPlaying();
        return;
    }
    // A growth level: each gap to the next one is one level longer than the last.
    ++timeExtIncr_;
    nextTimeExt_ = level_ + timeExtIncr_;
    setBoardSize(std::min(numTileCols_ + 1, params_.maxNumCols));
    showTimeExtLabel();
    disappearTilesMatrix();
    const auto screen = self();
    fnd::performAfterDelay(screen, "resizeTilesMatrix", kRebuildDelay, [screen] { screen->resizeTilesMatrix(); });
}

void MainViewController::showTimeExtLabel()
{
    if (paused_) return;
    // A tenth of the whole seconds left, a remainder counting as one more second.
    const double extra = std::ceil(std::floor(remainingTime_) * 0.1);
    fnd::logf("Adding extra time %.2f", extra);
    setRemainingTime(extra + remainingTime_);
    animateLabel(timeExtLabel_, {});
}

void MainViewController::resizeTilesMatrix()
{
    resetTilesMatrix();
    beginPlaying();
}

void MainViewController::setLevel(std::int32_t level)
{
    level_ = level;
    levelLabel_->setText(std::to_string(level + 1));
}

} // namespace game
