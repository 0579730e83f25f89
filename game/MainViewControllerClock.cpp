// The game clock: 0.1 s off the time at every tick, the time display and its warnings, the
// target's time and its clue, and the time-out.

#include <cmath>
#include <cstdio>

#include "game/GameParameters.h"
#include "game/GameTexts.h"
#include "game/MainViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Label.h"

namespace game {

// Needs stopPlaying or stopTimer to end it: the timer repeats, and each callback is one tick of
// the round.
void MainViewController::startTimer()
{
    setTimer(fnd::Timer::scheduledTimer(Round::kTick, true, [screen = self()](fnd::Timer&) { screen->gameTimerCallback(); }));
}

void MainViewController::setTimer(std::shared_ptr<fnd::Timer> timer) { fnd::replaceTimer(timer_, std::move(timer)); }

void MainViewController::stopTimer() { setTimer(nullptr); }

// The paused_ test covers a board rebuild that finishes during a pause: the clock stays still
// until resumeGame clears the flag and calls this again.
void MainViewController::beginPlaying()
{
    if (!paused_) startTimer();
}

// With the timer gone the touch handlers return at once, so this also shuts off dragging.
void MainViewController::stopPlaying()
{
    for (const auto& tile : tilesMatrix_) tile->stopShowingClue();
    stopTimer();
}

void MainViewController::gameTimerCallback() { showClock(round_.tick()); }

void MainViewController::setRemainingTime(double seconds) { showClock(round_.setRemainingTime(seconds)); }

void MainViewController::showClock(const ClockChange& change)
{
    // Time-out returns early, so neither the warning nor a clue can follow the game-over panel.
    if (change.timeUp) {
        timeLabel_->setText(texts::withText("TimeLabelFormat", "00:00"));
        timeLabel_->setTextColor(ui::Color::yellow());
        gameover(fnd::localized(change.hintKey));
        return;
    }

    const double seconds = change.seconds;

    // 75.4 s gives 1 minute and floor(15.4) = 15, shown as "01:15".
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int wholeSeconds = static_cast<int>(std::floor(seconds - 60 * minutes));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes, wholeSeconds);
    timeLabel_->setText(texts::withText("TimeLabelFormat", clock));

    if (change.warning) {
        timeLabel_->setTextColor(ui::Color::red());
        if (change.warningSecond && !paused_)
            if (const auto sounds = shell_.sounds.lock()) sounds->playTimesupSound();
    }

    // clueTile is an index into the round's board, so tilesMatrix_ must hold its tiles in the same
    // row by row order. The outline is raised after the tile so that it stays on top of it.
    if (change.clueTile) {
        const auto& tile = tilesMatrix_.at(*change.clueTile);
        view()->bringSubviewToFront(tile);
        if (tileFrame_) view()->bringSubviewToFront(tileFrame_);
        tile->showClue();
    }
}

} // namespace game
