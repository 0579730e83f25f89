// Pause and resume, and the game over: the player record, the social post and the panel.

#include <cmath>
#include <optional>
#include <string>

#include "game/GameTexts.h"
#include "game/MainViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

// Indexes within an alert: the cancel title is button 0 and the other titles follow from 1. The
// pause alert has the menu as its cancel title, the promotion alert has OK.
constexpr int kResumeButton = 1;
constexpr int kFullVersionButton = 0;
// In seconds, like the play time it is added to, so 15 minutes.
constexpr std::int32_t kAddictedStep = 900;

} // namespace

void MainViewController::pauseBtnClicked()
{
    // Keeps a second press from stacking another alert on the first.
    if (paused_) return;
    pauseGame();
    auto alert = std::make_shared<ui::AlertView>(
        fnd::localized("PauseAlertTitle"), fnd::localized("PauseAlertMessage"), weakAs<MainViewController>(),
        fnd::localized("PauseAlertMenuTitle"), std::vector<std::string>{fnd::localized("PauseAlertResumeTitle")});
    alert->setTag(kPauseAlertTag);
    alert->show();
}

// Used by the pause button, the game over and the promotion panel. paused_ is a flag and not a
// count, so a single resumeGame undoes several calls.
void MainViewController::pauseGame()
{
    paused_ = true;
    pauseBtn_->setHidden(true);
    readyLabel_->setAlpha(0);
    goLabel_->setAlpha(0);
    timeExtLabel_->setAlpha(0);
    // Only the start sequence's steps: a pending board rebuild still deals its board, and
    // leaves the clock stopped because the game is paused.
    startSteps_.cancelAll();
    stopPlaying();
}

void MainViewController::resumeGame()
{
    // A game that is over stays over; the promotion panel starts play itself when it closes.
    if (!gameoverView_->isHidden() || !promoView_->isHidden()) return;
    paused_ = false;
    pauseBtn_->setHidden(false);
    beginPlaying();
}

// Serves both alerts and tells them apart by tag; any other tag is ignored. Declining the
// promotion restarts the countdown that promoViewClicked stopped.
void MainViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kPauseAlertTag) {
        if (buttonIndex == kResumeButton) resumeGame();
        else goToMenuView();
    } else if (alert.tag() == kPromoAlertTag) {
        if (buttonIndex == kFullVersionButton) fullVersionBtnClicked();
        else resumePromoTimer();
    }
}

void MainViewController::goToMenuView()
{
    if (const auto screens = shell_.screens.lock()) screens->toggleView(ScreenSwitching::kMenuScreen);
}

// The test must come before showGameover, which sets paused_ itself. The message set here is only
// the first choice: showGameover may replace it with a new best, unlock or promotion text.
void MainViewController::gameover(const std::string& message)
{
    if (paused_) return;
    gameoverMsgLabel_->setText(message);
    showGameover();
}

// Stops play first, then records the result, posts, settles the message and only then shows the
// panel. If the record holder is gone, nothing is recorded or posted and the caller's message
// stays.
void MainViewController::showGameover()
{
    pauseGame();
    disappearNonMatchTiles();

    const auto menu = shell_.record.lock();
    if (menu) {
        // The record is complete and saved before any post starts.
        const GameResult result = round_.result();
        const RecordUpdate record = menu->recordFinishedGame(result);
        bool newBest = false;
        std::optional<std::string> socialText;
        // Only a strictly higher score counts. With a previous best of 0, a score of 500 is posted
        // but newBest stays false; with a previous best of 400 it also changes the message.
        if (record.previousBest < result.score) {
            // A first score on a fresh record is posted but not called a new best.
            if (record.previousBest >= 1) {
                gameoverMsgLabel_->setText(fnd::localized("NewBestScoreMsg"));
                newBest = true;
            }
            socialText = texts::withNumber("SocialDistroBestScoreMsg", record.bestScore);
        }

        if (const auto delegate = shell_.posting.lock()) {
            if (socialText) {
                delegate->postToFacebook(*socialText);
            } else {
                const double played = fnd::timeIntervalSinceReferenceDate() - menu->loadTime();
                // At most one of the three posting calls is made for each game over, and a best
                // score goes before the playing-time post.
                if (played > menu->playTimeInterval()) {
                    // Rounds to the nearest minute: 950 s is 15.83 minutes and gives 16.
                    const auto minutes = static_cast<int>(std::floor(played / 60 + 0.5));
                    const std::string text = texts::withNumber("SocialDistroAddictedMsg", minutes);
                    // Raising the limit by one step spaces these posts out: after one at a limit
                    // of 900 s, the next needs more than 1800 s of play.
                    menu->setPlayTimeInterval(menu->playTimeInterval() + kAddictedStep);
                    delegate->postToFacebook(text);
                } else {
                    delegate->postToFacebookIfNecessary();
                }
            }
        }

        // Comes after the new best text is set, because an unlock message takes precedence over
        // it.
        switch (round_.gameoverMessage(record.gamesFinished, newBest)) {
        case GameoverMessage::JustUnlocked: gameoverMsgLabel_->setText(fnd::localized("JustUnlockLabel")); break;
        case GameoverMessage::PlayMoreUnlock: gameoverMsgLabel_->setText(menu->getPlayMoreUnlockText()); break;
        case GameoverMessage::FullGamePromo: gameoverMsgLabel_->setText(fnd::localized("FullGamePromoLabel")); break;
        case GameoverMessage::Hint:
        case GameoverMessage::NewBest: break; // the message shown stays
        }
    }

    // Once visible, the panel also makes resumeGame return early, so a finished game cannot be
    // resumed.
    gameoverView_->setHidden(false);
    view()->bringSubviewToFront(gameoverView_);
}

void MainViewController::replayBtnClicked()
{
    if (const auto sounds = shell_.sounds.lock()) sounds->playButtonSound();
    startGame();
}

void MainViewController::exitBtnClicked()
{
    if (const auto sounds = shell_.sounds.lock()) sounds->playButtonSound();
    if (const auto screens = shell_.screens.lock()) screens->toggleView(ScreenSwitching::kMenuScreen);
}

void MainViewController::fullVersionBtnClicked()
{
    if (const auto sounds = shell_.sounds.lock()) sounds->playButtonSound();
    if (const auto delegate = shell_.posting.lock()) delegate->getFullVersionApp();
}

} // namespace game
