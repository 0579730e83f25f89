#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/IVCCallback.h"
#include "game/ShellServices.h"
#include "platform/ui/ViewController.h"
#include "screens/PlayerRecordSource.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

namespace screens {

// The theme choice: the four icon themes, of which the first is always open and the others
// open at 15, 30 and 50 games finished. A locked theme shows its lock and the games still
// missing, and its button cannot be pressed. Picking a theme clicks, sets the theme and flips
// to the game.
//
// The layout file gives the locked look (unlock texts and locks hidden, pictures of themes 2
// to 4 dimmed, their buttons disabled); the screen, made afresh at every arrival, only shows,
// brightens and enables what the games finished have opened.
class SelectViewController : public ui::ViewController, public game::IVCCallback {
public:
    // What the screen uses of the shell, given by the screen factory. The links are weak: the
    // menu owns its screens and outlives them.
    struct Collaborators {
        // The games finished, which open the themes.
        std::weak_ptr<PlayerRecordSource> record;
        std::weak_ptr<game::SoundBoard> sounds;
        std::weak_ptr<game::ScreenSwitching> switcher;
        // Takes the theme of index 0 to 3 for the next game.
        std::function<void(std::int32_t theme)> chooseTheme;
    };

    // The screen of that layout file; its view loads on first access.
    SelectViewController(std::string layoutName, Collaborators collaborators);

    void registerBindings(ui::Binder& binder) override;
    // Fills the fixed texts.
    void viewDidLoad() override;
    // Shows which themes are open and enables their buttons; without the record only the
    // first theme's.
    void activateTouch() override;

    void theme1BtnClicked();
    void theme2BtnClicked();
    void theme3BtnClicked();
    void theme4BtnClicked();
    // Clicks, sets the theme of index 0 to 3 and starts the game; does nothing while the
    // sounds, the switcher or the theme setter is missing.
    void selectTheme(std::int32_t theme);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // Theme 1 to 4 by index 0 to 3.
    const std::shared_ptr<ui::Label>& themeLbl(int index) const { return themeLbls_.at(index); }
    const std::shared_ptr<ui::Button>& themeBtn(int index) const { return themeBtns_.at(index); }
    // Themes 2 to 4 by index 1 to 3.
    const std::shared_ptr<ui::ImageView>& themeImg(int index) const { return themeImgs_.at(index - 1); }
    const std::shared_ptr<ui::Label>& unlockLbl(int index) const { return unlockLbls_.at(index - 1); }
    const std::shared_ptr<ui::ImageView>& unlockImg(int index) const { return unlockImgs_.at(index - 1); }

private:
    Collaborators shell_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::array<std::shared_ptr<ui::Label>, 4> themeLbls_;
    std::array<std::shared_ptr<ui::Button>, 4> themeBtns_;
    std::array<std::shared_ptr<ui::ImageView>, 3> themeImgs_;
    std::array<std::shared_ptr<ui::Label>, 3> unlockLbls_;
    std::array<std::shared_ptr<ui::ImageView>, 3> unlockImgs_;
};

} // namespace screens
