#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameCollaborators.h"
#include "game/GameParameters.h"
#include "game/GameTile.h"
#include "game/IVCCallback.h"
#include "game/PausableGame.h"
#include "game/Round.h"
#include "game/TileFrame.h"
#include "game/TileShow.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

namespace game {

// The game screen: one game's board, target, clock, score and panels. The menu's screen
// switcher makes one from its layout file ("MainViewController", "-568h" on a tall phone,
// "-iPad" on a tablet) at every visit and frees it when the player has left; each arrival
// (activateTouch) and each Replay starts a new game.
//
// The rules of the game are those of its Round; the screen shows the round's board, target,
// score and clock, plays its sounds, runs its timers and animations, and tells the round of
// the player's drops and of the clock's ticks.
//
// A game: a board of n x n icon tiles; at each level a target shape is placed on the board,
// a preview shows the icons under it, and the player drags the shape's outline onto that
// place. A match scores points that fall with the time the target has been up, times the
// theme's factor and the combo of quick matches in a row. At growth levels the board gains a
// row and a column and time is added. The clock runs in steps of 0.1 s; when it reaches 0 the
// game is over, the player record is updated and saved, and a social post may go out.
//
// The screen reaches the shell only through the collaborators its factory gave it. Every random number comes from random() in a fixed order: the icon
// deals with their redraws, the shape, the target place, the start place with its redraws,
// the spin direction, the hint key at time-out and the game-over message's draw; random() is
// seeded with the wall time in whole seconds at the load and at every game start.
//
// Timers and delayed calls hold the screen while they are pending; every road out of the
// screen passes through a pause or the game over, which stop them.
class MainViewController : public ui::ViewController,
                           public IVCCallback,
                           public PausableGame,
                           public TileFrameDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr int kPauseAlertTag = 999;
    static constexpr int kPromoAlertTag = 777;

    // --- State, set-up and start ----------------------------------------------------------
    // The screen of that layout file for the device kind of those parameters, with the shell's
    // services it uses; its view loads on first access. Throws std::invalid_argument when a
    // collaborator is missing.
    MainViewController(std::string layoutName, const GameParameters& parameters, GameCollaborators collaborators);
    ~MainViewController() override;

    void registerBindings(ui::Binder& binder) override;
    // Seeds random(), sets the first board size and the full time, reads the theme, fills
    // the fixed texts and makes the score labels. The game is paused until it starts.
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    // The screen has arrived: a new game.
    void activateTouch() override;
    // A new game: reset, then the ready label after 0.5 s, the go label 0.84 s later and the
    // clock at the go label's end (2.54 s after the start).
    void startGame();
    void resetGame();
    void showReadyLabel();
    void showGoLabel();
    void didReceiveMemoryWarning() override;

    // --- Board and target -----------------------------------------------------------------
    void fillTilesMatrix();
    void addTileAtRow(int row, int col);
    void pickTileToMatch();
    void clearTilesMatrix();
    void releaseTilesMatrix();
    void resetTilesMatrix();
    void clearTileFrame();
    void clearTileShow();
    void disappearTilesMatrix();
    void disappearNonMatchTiles();

    // --- Drag, match test, points and combos ----------------------------------------------
    // The drag of the outline; touches count only while the clock runs.
    void touchesBegan(const ui::Touch& touch) override;
    void touchesMoved(const ui::Touch& touch) override;
    void touchesEnded(const ui::Touch& touch) override;
    void selectionMatched();
    void selectionNotMatch();
    void setScore(std::int32_t score);
    void setCurrCombo(std::int32_t combo);
    void addScoreIndicators();
    void releaseScoreIndicators();
    void showScoreIndicator(std::int32_t points, ui::Point at);

    // --- Levels, board growth and time extension ------------------------------------------
    // The end of the outline's match spin: the next level.
    void doneShowMatched() override;
    void showTimeExtLabel();
    void resizeTilesMatrix();
    void setLevel(std::int32_t level);

    // --- Clock, clue and time warnings ----------------------------------------------------
    void startTimer();
    // Invalidates the running clock, then holds the given one without owning it.
    void setTimer(std::shared_ptr<fnd::Timer> timer);
    void stopTimer();
    void beginPlaying();
    void stopPlaying();
    void gameTimerCallback();
    // Shows the time, warns in the last ten seconds, counts the target's time, starts the
    // clue, and ends the game when no time is left.
    void setRemainingTime(double seconds);

    // --- Pause, resume and game over ------------------------------------------------------
    void pauseBtnClicked();
    void pauseGame() override;
    void resumeGame() override;
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    void goToMenuView();
    void gameover(const std::string& message);
    void showGameover();
    void replayBtnClicked();
    void exitBtnClicked();
    void fullVersionBtnClicked();

    // --- Full-edition promotion panel -----------------------------------------------------
    // Now and then a game start opens a panel over the game that promotes the full edition:
    // a countdown of 17 s (9 when a full-screen ad is presented as it opens), a second
    // picture for the last 8 s, then the game starts with its ready and go labels. A tap on
    // the panel halts the countdown and offers the full edition's store page.
    //
    // Opens the panel and starts its countdown.
    void startPromoTimer();
    // Pauses the game, shows the panel, hides the top ad area and tries a full-screen ad.
    void showPromoView();
    // Starts the 1-s countdown.
    void resumePromoTimer();
    void stopPromoTimer();
    // Invalidates the running countdown, then holds the given one without owning it.
    void setPromoTimer(std::shared_ptr<fnd::Timer> timer);
    // One second of the countdown; it closes the panel at 0 or below once no ad shows.
    void promoCountdown();
    // Closes the panel, shows the top ad area again and starts the game.
    void hidePromoView();
    // The promotion alert, the countdown halted while it is up.
    void promoViewClicked();

    // --- Outlets --------------------------------------------------------------------------
    const std::shared_ptr<ui::Button>& pauseBtn() const { return pauseBtn_; }
    const std::shared_ptr<ui::Label>& readyLabel() const { return readyLabel_; }
    const std::shared_ptr<ui::Label>& goLabel() const { return goLabel_; }
    const std::shared_ptr<ui::Label>& timeExtLabel() const { return timeExtLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::View>& tileShowView() const { return tileShowView_; }
    const std::shared_ptr<ui::View>& gameoverView() const { return gameoverView_; }
    const std::shared_ptr<ui::Label>& gameoverMsgLabel() const { return gameoverMsgLabel_; }
    const std::shared_ptr<ui::Button>& gameoverReplayBtn() const { return gameoverReplayBtn_; }
    const std::shared_ptr<ui::Button>& gameoverExitBtn() const { return gameoverExitBtn_; }
    const std::shared_ptr<ui::Button>& fullVersionBtn() const { return fullVersionBtn_; }
    const std::shared_ptr<ui::View>& promoView() const { return promoView_; }
    const std::shared_ptr<ui::ImageView>& promoImg2() const { return promoImg2_; }
    const std::shared_ptr<ui::Label>& promoCountdownLbl() const { return promoCountdownLbl_; }

private:
    // The running clock, or null: touches count only while there is one.
    std::shared_ptr<fnd::Timer> timer() const { return timer_.lock(); }
    // The board size n and the tile size for it: the width between the side margins divided
    // by n, cut down to a tenth of a point.
    void setBoardSize(std::int32_t columns);
    // Shows what a change of the clock did: the time, its colour and warning sound, the clue,
    // the game over.
    void showClock(const ClockChange& change);
    void resetLevels();
    // Fails clearly when the theme has too few icons to deal every board size of a game.
    void checkThemeFillsBoards() const;
    // Formats the texts the game fills in, so a broken strings table is reported at the load.
    static void checkTextFormats();
    // The game start's chance of the full-edition promotion panel, the last step of a reset.
    void openPromoViewIfDue();
    // Brings a label to the front at full opacity and 1.7 times its size, then shrinks it to
    // 0.8 and fades it out over 1.2 s.
    void animateLabel(const std::shared_ptr<ui::Label>& label, std::function<void(bool)> onStop);
    std::shared_ptr<MainViewController> self();

    const GameParameters params_;
    const GameCollaborators shell_;
    Round round_;
    bool paused_ = true;
    std::shared_ptr<ui::Button> pauseBtn_;
    std::weak_ptr<fnd::Timer> timer_;
    // The start sequence's pending ready and go labels; a pause drops them.
    fnd::PendingCalls startSteps_;
    std::shared_ptr<ui::Label> readyLabel_;
    std::shared_ptr<ui::Label> goLabel_;
    std::shared_ptr<ui::Label> timeExtLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> scoreLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::View> tileShowView_;
    std::shared_ptr<ui::View> gameoverView_;
    std::shared_ptr<ui::Label> gameoverMsgLabel_;
    std::shared_ptr<ui::Button> gameoverReplayBtn_;
    std::shared_ptr<ui::Button> gameoverExitBtn_;
    std::shared_ptr<ui::Button> fullVersionBtn_;
    std::shared_ptr<ui::View> promoView_;
    std::shared_ptr<ui::ImageView> promoImg2_;
    std::shared_ptr<ui::Label> promoCountdownLbl_;
    std::weak_ptr<fnd::Timer> promoTimer_;
    std::int32_t promoTimeCounter_ = 0;
    double tileSize_ = 0.0;
    std::string baseImgName_;
    std::vector<std::shared_ptr<GameTile>> tilesMatrix_;
    std::int32_t scoreIdx_ = 0;
    std::vector<std::shared_ptr<ui::Label>> scoreIndicators_;
    ui::Point matchCenterPoint_;
    std::shared_ptr<TileFrame> tileFrame_;
    std::shared_ptr<TileShow> tileShow_;
};

} // namespace game
