/*
 * Shows the themes with their unlock state and passes the player's choice on to the game. The
 * bindings connect the layout's views to the arrays, viewDidLoad fills the fixed texts, and
 * activateTouch, called once the screen has arrived, opens themes by the games finished. Each
 * theme button ends in selectTheme, which needs the sounds, the switcher and the theme setter
 * together. Labels and buttons are indexed from theme 0, pictures and locks from theme 1, so the
 * two kinds of array are one step apart.
 */
#include "screens/SelectViewController.h"

#include <limits>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/ScreenId.h"
#include "screens/ThemeTable.h"
#include "util/LocalizedFormat.h"

namespace screens {

namespace {

// Games still missing to a threshold, kept within the range of a whole number of the format.
int gamesMissing(std::int32_t threshold, std::int32_t gamesFinished)
{
    // Subtracted in 64 bits because a very negative count would overflow: 15 minus -2147483648 is
    // 2147483663, which is then cut to 2147483647.
    const long long missing = static_cast<long long>(threshold) - gamesFinished;
    if (missing > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (missing < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(missing);
}

} // namespace

SelectViewController::SelectViewController(std::string layoutName, Collaborators collaborators)
    : ui::ViewController(std::move(layoutName)), shell_(std::move(collaborators)) {}

void SelectViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("titleLabel", titleLabel_);
    for (int i = 0; i < 4; ++i) {
        const std::string number = std::to_string(i + 1);
        binder.outlet("themeLbl" + number, themeLbls_[static_cast<std::size_t>(i)]);
        binder.outlet("themeBtn" + number, themeBtns_[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        // The first theme has no lock, so the layout's numbers start at 2 here: themeImg2 goes to
        // index 0 and themeImg4 to index 2.
        const std::string number = std::to_string(i + 2);
        binder.outlet("themeImg" + number, themeImgs_[static_cast<std::size_t>(i)]);
        binder.outlet("unlockLbl" + number, unlockLbls_[static_cast<std::size_t>(i)]);
        binder.outlet("unlockImg" + number, unlockImgs_[static_cast<std::size_t>(i)]);
    }
    binder.action("theme1BtnClicked", [this] { theme1BtnClicked(); });
    binder.action("theme2BtnClicked", [this] { theme2BtnClicked(); });
    binder.action("theme3BtnClicked", [this] { theme3BtnClicked(); });
    binder.action("theme4BtnClicked", [this] { theme4BtnClicked(); });
}

void SelectViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    titleLabel_->setText(fnd::localized("ThemeMainTitle"));
    for (std::size_t i = 0; i < themeLbls_.size(); ++i)
        themeLbls_[i]->setText(fnd::localized("Theme" + std::to_string(i + 1) + "Title"));
}

void SelectViewController::activateTouch()
{
    // Done before the record is looked up, so one theme can be picked even without it.
    themeBtns_[0]->setEnabled(true);
    const auto record = shell_.record.lock();
    if (!record) return;
    const std::int32_t gamesFinished = record->playerRecord().totalPlayCount;

    // Every unlock text is set, whatever the count; only a locked theme's text is shown.
    for (std::size_t i = 0; i < unlockLbls_.size(); ++i) {
        // Goes negative for a theme long open, such as 15 - 20 = -5; that label is left hidden
        // below.
        const int missing = gamesMissing(ThemeUnlockTier::kThresholds[i], gamesFinished);
        unlockLbls_[i]->setText(LocalizedFormat::format("ThemeUnlockLabel", {missing}));
    }
    // The layout file gives the locked look; nothing here hides, dims or disables.
    for (std::size_t i = 0; i < themeImgs_.size(); ++i) {
        const auto theme = static_cast<std::int32_t>(i + 1);
        // With 32 games finished, themes 1 and 2 open (15 and 30), while theme 3 shows its lock
        // and 50 - 32 = 18 games missing. The button index is i + 1 because button 0 belongs to
        // the first theme.
        if (ThemeUnlockTier::isOpen(theme, gamesFinished)) {
            themeImgs_[i]->setAlpha(1.0f);
            themeBtns_[i + 1]->setEnabled(true);
        } else {
            unlockLbls_[i]->setHidden(false);
            unlockImgs_[i]->setHidden(false);
        }
    }
}

void SelectViewController::theme1BtnClicked() { selectTheme(0); }
void SelectViewController::theme2BtnClicked() { selectTheme(1); }
void SelectViewController::theme3BtnClicked() { selectTheme(2); }
void SelectViewController::theme4BtnClicked() { selectTheme(3); }

void SelectViewController::selectTheme(std::int32_t theme)
{
    const auto sounds = shell_.sounds.lock();
    const auto switcher = shell_.switcher.lock();
    // All three are checked before anything happens, so a missing one cannot leave a click without
    // a switch or a theme set without a game.
    if (!sounds || !switcher || !shell_.chooseTheme) return;
    sounds->playButtonSound();
    // Set before the switch, so the choice is in place by the time the game screen is asked for.
    shell_.chooseTheme(theme);
    switcher->toggleView(static_cast<std::int32_t>(ScreenId::Game));
}

} // namespace screens
