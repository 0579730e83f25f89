#pragma once

#include <memory>
#include <string>

#include "game/IVCCallback.h"
#include "game/ShellServices.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

namespace screens {

// The help screen: the game's instructions in one text, and one button, titled like the
// menu's Play button, on to the theme choice. There is no way back to the menu from here.
class HelpViewController : public ui::ViewController, public game::IVCCallback {
public:
    // What the screen uses of the shell, given by the screen factory. The links are weak: the
    // menu owns its screens and outlives them.
    struct Collaborators {
        std::weak_ptr<game::SoundBoard> sounds;
        std::weak_ptr<game::ScreenSwitching> switcher;
    };

    // The screen of that layout file; its view loads on first access.
    HelpViewController(std::string layoutName, Collaborators collaborators);

    void registerBindings(ui::Binder& binder) override;
    // Fills the instructions and the button's title.
    void viewDidLoad() override;
    // Enables the button.
    void activateTouch() override;
    // Clicks and flips to the theme choice; does nothing while the sounds or the switcher is
    // gone.
    void backBtnClicked();

    const std::shared_ptr<ui::Label>& helpLabel1() const { return helpLabel1_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }

private:
    Collaborators shell_;
    std::shared_ptr<ui::Label> helpLabel1_;
    std::shared_ptr<ui::Button> backBtn_;
};

} // namespace screens
