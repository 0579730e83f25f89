/*
 * Sets up the game screen and runs its start sequence. viewDidLoad needs the outlets already bound
 * and leaves the screen paused; activateTouch then calls startGame, which resets the round and the
 * board and schedules the ready label, which schedules the go label, whose end calls beginPlaying.
 * The round holds the board size and the screen derives its tile size from it, so both change
 * through setBoardSize. Both label steps test paused_, so a pause breaks the chain.
 */
#include "game/MainViewController.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "game/GameParameters.h"
#include "game/GameTexts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "util/Util.h"

namespace game {

namespace {

constexpr double kReadyDelay = 0.5;
// Counted from the start of the ready label, not its end. As a label's animation lasts 1.2 s, the
// two overlap for 0.36 s.
constexpr double kGoDelay = 0.84;
constexpr double kLabelDuration = 1.2;
constexpr float kLabelStartScale = 1.7f;
constexpr float kLabelEndScale = 0.8f;
constexpr int kButtonTitleMaxChars = 18;

// Seeds random() with the wall time in whole seconds.
void seedRandom() { ::srandom(static_cast<unsigned>(fnd::timeIntervalSinceReferenceDate())); }

} // namespace

// round_ is built from the member params_, not from the argument; this relies on params_ being
// declared before round_ in the class.
MainViewController::MainViewController(std::string layoutName, const GameParameters& parameters,
                                       GameCollaborators collaborators)
    : ui::ViewController(std::move(layoutName)),
      params_(parameters),
      shell_(std::move(collaborators)),
      round_(params_)
{
    // Tests the member, because the parameter has already been moved from.
    if (!shell_.complete()) throw std::invalid_argument("the game screen needs every collaborator of the shell");
    scoreIndicators_.reserve(static_cast<std::size_t>(params_.maxCombo));
}

MainViewController::~MainViewController()
{
    // The timers are held only through weak pointers, so destroying the members would not end
    // them; hence the explicit stops.
    stopTimer();
    releaseScoreIndicators();
    releaseTilesMatrix();
    stopPromoTimer();
}

void MainViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("pauseBtn", pauseBtn_);
    binder.outlet("readyLabel", readyLabel_);
    binder.outlet("goLabel", goLabel_);
    binder.outlet("timeExtLabel", timeExtLabel_);
    binder.outlet("timeLabel", timeLabel_);
    binder.outlet("scoreLabel", scoreLabel_);
    binder.outlet("levelLabel", levelLabel_);
    binder.outlet("tileShowView", tileShowView_);
    binder.outlet("gameoverView", gameoverView_);
    binder.outlet("gameoverMsgLabel", gameoverMsgLabel_);
    binder.outlet("gameoverReplayBtn", gameoverReplayBtn_);
    binder.outlet("gameoverExitBtn", gameoverExitBtn_);
    binder.outlet("fullVersionBtn", fullVersionBtn_);
    binder.outlet("promoView", promoView_);
    binder.outlet("promoImg2", promoImg2_);
    binder.outlet("promoCountdownLbl", promoCountdownLbl_);
    binder.action("pauseBtnClicked", [this] { pauseBtnClicked(); });
    binder.action("replayBtnClicked", [this] { replayBtnClicked(); });
    binder.action("exitBtnClicked", [this] { exitBtnClicked(); });
    binder.action("fullVersionBtnClicked", [this] { fullVersionBtnClicked(); });
    binder.action("promoViewClicked", [this] { promoViewClicked(); });
}

void MainViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Comes before the rest of the set-up, so a format that does not fit throws before the round
    // and the labels are touched.
    checkTextFormats();
    seedRandom();
    resetLevels();
    setRemainingTime(params_.playTime);
    setScore(0);
    setLevel(0);
    round_.setMaxCombo(0);
    round_.setNumMatched(0);

    // The theme is read here only, so it holds for every game of this visit.
    if (const auto theme = shell_.theme.lock()) {
        baseImgName_ = theme->baseThemeImgName();
        round_.setTheme(theme->numThemeIcons(), theme->themeMultiplier());
    }
    // Has to follow setTheme, since it judges the icon count the round holds by then. It also runs
    // when the theme could not be locked.
    checkThemeFillsBoards();

    pauseBtn_->setHidden(true);
    paused_ = true;
    view()->bringSubviewToFront(pauseBtn_);

    readyLabel_->setText(fnd::localized("ReadyLabel"));
    goLabel_->setText(fnd::localized("GoLabel"));
    timeExtLabel_->setText(fnd::localized("TimeExtensionLabel"));
    Util::setButtonTitleAndAdjustFontSize(*gameoverReplayBtn_, fnd::localized("GameoverReplayButton"),
                                          kButtonTitleMaxChars);
    Util::setButtonTitleAndAdjustFontSize(*gameoverExitBtn_, fnd::localized("PauseAlertMenuTitle"),
                                          kButtonTitleMaxChars);
    Util::setButtonTitleAndAdjustFontSize(*fullVersionBtn_, fnd::localized("FullVersionButtonTitle"),
                                          kButtonTitleMaxChars);

    addScoreIndicators();
}

bool MainViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

void MainViewController::activateTouch() { startGame(); }

void MainViewController::startGame()
{
    pauseBtn_->setHidden(false);
    paused_ = false;
    resetGame();
    const auto screen = self();
    // The lambda's shared pointer keeps the screen alive while the call is pending, and
    // startSteps_ keeps the call within reach of a pause.
    startSteps_.add(fnd::performAfterDelay(screen, kReadyDelay, [screen] { screen->showReadyLabel(); }));
}

void MainViewController::resetGame()
{
    // Settles the board size and the tile size before resetTilesMatrix deals tiles of that size
    // below.
    resetLevels();
    // Runs while the previous game's board is still there: it counts its 0.1 s on the old
    // target and may start a clue on it for an instant, until the board is dealt anew below.
    setRemainingTime(params_.playTime);
    round_.resetGame();
    setLevel(0);
    setScore(0);
    timeLabel_->setTextColor(ui::Color::yellow());
    gameoverView_->setHidden(true);
    view()->sendSubviewToBack(gameoverView_);
    paused_ = false;
    pauseBtn_->setHidden(false);
    // Seeded before the board and the target are drawn. The seed is in whole seconds, so two
    // resets within the same second start from the same one.
    seedRandom();
    // The outline and the preview must leave the view before the new deal: pickTileToMatch
    // overwrites both pointers, and the old views could then no longer be removed through them.
    clearTileFrame();
    clearTileShow();
    resetTilesMatrix();
    // The panel pauses the game, so it has to open after paused_ was cleared above, or that pause
    // would be undone.
    openPromoViewIfDue();
}

void MainViewController::showReadyLabel()
{
    // Returning here also leaves the go label unscheduled, so the rest of the start sequence falls
    // away with this step.
    if (paused_) return;
    const auto screen = self();
    startSteps_.add(fnd::performAfterDelay(screen, kGoDelay, [screen] { screen->showGoLabel(); }));
    animateLabel(readyLabel_, {});
}

void MainViewController::showGoLabel()
{
    if (paused_) return;
    // The bool is ignored, so beginPlaying is called however the animation ended. The captured
    // pointer holds the screen until then.
    animateLabel(goLabel_, [screen = self()](bool) { screen->beginPlaying(); });
}

void MainViewController::didReceiveMemoryWarning() { ui::ViewController::didReceiveMemoryWarning(); }

void MainViewController::setBoardSize(std::int32_t columns)
{
    round_.setBoardSize(columns);
    const int width = Util::getFrameWidth() - 2 * params_.leftOffset;
    // Cutting down instead of rounding keeps a full row within the width. With 300 points and 7
    // columns, 42.857 becomes 428.57, then 428, then 42.8, and the row takes 299.6 points. The
    // cast avoids an integer division, which would lose the fraction.
    tileSize_ = std::floor(static_cast<double>(width) / columns * 10.0) * 0.1;
}

void MainViewController::resetLevels()
{
    round_.resetLevels();
    // Hands the round its own size back, because setBoardSize is also what recomputes tileSize_.
    setBoardSize(round_.boardSize());
}

void MainViewController::checkThemeFillsBoards() const
{
    if (round_.themeFillsBoards()) return;
    const int smallest = params_.minNumCols, largest = params_.maxNumCols;
    throw std::runtime_error("MainViewController: the theme \"" + baseImgName_ + "\" has " +
                             std::to_string(round_.numIcons()) + " icons, too few to deal boards of " +
                             std::to_string(smallest) + " to " + std::to_string(largest) + " tiles a side");
}

void MainViewController::checkTextFormats()
{
    // The results are dropped; only the throw matters. An empty text and 0 will do, because the
    // check concerns the conversions in the format, not the values.
    texts::withText("TimeLabelFormat", "");
    texts::withNumber("SocialDistroBestScoreMsg", 0);
    texts::withNumber("SocialDistroAddictedMsg", 0);
    texts::withNumber("PromoCountdownLabel", 0);
}

void MainViewController::animateLabel(const std::shared_ptr<ui::Label>& label, std::function<void(bool)> onStop)
{
    view()->bringSubviewToFront(label);
    // Set outside the animation, so the label jumps to its start state and loses the zero opacity
    // left by its last run. Only the changes in the block below are animated.
    label->setAlpha(1);
    label->setTransform(ui::Transform::makeScale(kLabelStartScale, kLabelStartScale));
    ui::animate(
        kLabelDuration,
        [&label] {
            label->setAlpha(0);
            label->setTransform(ui::Transform::makeScale(kLabelEndScale, kLabelEndScale));
        },
        std::move(onStop));
}

std::shared_ptr<MainViewController> MainViewController::self()
{
    // Delayed calls and animation callbacks capture this pointer to keep the screen alive. It
    // needs a shared owner, so it cannot serve in the constructor or destructor.
    auto screen = sharedAs<MainViewController>();
    if (!screen) throw std::logic_error("MainViewController: the screen is not held by a shared pointer");
    return screen;
}

} // namespace game
