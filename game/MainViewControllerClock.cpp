// The game clock: 0.1 s off the time at every tick, the time display and its warnings, the
// target's time and its clue, and the time-out.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/GameParameters.h"
#include "game/GameShell.h"
#include "game/GameTexts.h"
#include "game/MainViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

constexpr double kTick = 0.1;
constexpr double kWarningTime = 10.0;
constexpr double kNoClueBelow = 3.0;

} // namespace

void MainViewController::startTimer()
{
    setTimer(fnd::Timer::scheduledTimer(kTick, true, [screen = self()](fnd::Timer&) { screen->gameTimerCallback(); }));
}

void MainViewController::setTimer(std::shared_ptr<fnd::Timer> timer) { fnd::replaceTimer(timer_, std::move(timer)); }

void MainViewController::stopTimer() { setTimer(nullptr); }

void MainViewController::beginPlaying()
{
    if (!paused_) startTimer();
}

void MainViewController::stopPlaying()
{
    for (const auto& tile : tilesMatrix_) tile->stopShowingClue();
    stopTimer();
}

void MainViewController::gameTimerCallback() { setRemainingTime(remainingTime_ - kTick); }

void MainViewController::setRemainingTime(double seconds)
{
    remainingTime_ = seconds;
    if (seconds <= 0) {
        timeLabel_->setText(texts::withText("TimeLabelFormat", "00:00"));
        timeLabel_->setTextColor(ui::Color::yellow());
        const char* hint = ::random() % 2 != 0 ? "Hint2" : "Hint1";
        gameover(fnd::localized(hint));
        return;
    }

    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int wholeSeconds = static_cast<int>(std::floor(seconds - 60 * minutes));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes, wholeSeconds);
    timeLabel_->setText(texts::withText("TimeLabelFormat", clock));

    if (seconds <= kWarningTime) {
        timeLabel_->setTextColor(ui::Color::red());
        // Once a second: on the values whose tenths digit is 0.
        const auto hundredths = static_cast<long>(std::floor(seconds * 100));
        if (seconds >= 1 && (hundredths / 10) % 10 == 0 && !paused_)
            if (const auto menu = shell()) menu->playTimesupSound();
    }

    lastStartTime_ += kTick;
    if (lastStartTime_ > params_.showClueDelay && seconds >= kNoClueBelow) {
        for (const auto& tile : tilesMatrix_) {
            if (!tile->toMatch()) continue;
            view()->bringSubviewToFront(tile);
            if (tileFrame_) view()->bringSubviewToFront(tileFrame_);
            tile->showClue();
            break;
        }
    }
}

} // namespace game
