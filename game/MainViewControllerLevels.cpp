// Levels: a new target after each match, and at growth levels a larger board with added time.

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

// Clears the old target, then takes one of two ways: an ordinary level keeps the board and
// restarts the clock at once, while a growth level leaves the clock stopped until
// resizeTilesMatrix has dealt the larger board.
void MainViewController::doneShowMatched()
{
    clearTileFrame();
    clearTileShow();
    const LevelChange change = round_.nextLevel();
    setLevel(change.level);
    if (!change.grew) {
        pickTileToMatch();
        beginPlaying();
        return;
    }
    setBoardSize(change.boardSize);
    showTimeExtLabel();
    disappearTilesMatrix();
    const auto screen = self();
    fnd::performAfterDelay(screen, kRebuildDelay, [screen] { screen->resizeTilesMatrix(); });
}

void MainViewController::showTimeExtLabel()
{
    if (paused_) return;
    const double extra = round_.timeExtension();
    fnd::logf("Adding extra time %.2f", extra);
    // With 47.3 s left the extension is ceil(4.7) = 5, so the clock goes to 52.3 s.
    setRemainingTime(extra + round_.remainingTime());
    animateLabel(timeExtLabel_, {});
}

void MainViewController::resizeTilesMatrix()
{
    resetTilesMatrix();
    beginPlaying();
}

void MainViewController::setLevel(std::int32_t level)
{
    round_.setLevel(level);
    // Levels count from 0 inside the round and from 1 on screen.
    levelLabel_->setText(std::to_string(level + 1));
}

} // namespace game
