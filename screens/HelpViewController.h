#pragma once

#include <memory>
#include <string>

#include "game/IVCCallback.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

namespace screens {

class RootViewController;

// The help screen: the game's instructions in one text, and one button, titled like the
// menu's Play button, on to the theme choice. There is no way back to the menu from here.
class HelpViewController : public ui::ViewController, public game::IVCCallback {
public:
    // The screen of that layout file for the menu that makes it, which outlives it; its
    // view loads on first access.
    HelpViewController(std::string layoutName, std::weak_ptr<RootViewController> menu);

    void registerBindings(ui::Binder& binder) override;
    // Fills the instructions and the button's title.
    void viewDidLoad() override;
    // Enables the button.
    void activateTouch() override;
    // Clicks and flips to the theme choice.
    void backBtnClicked();

    const std::shared_ptr<ui::Label>& helpLabel1() const { return helpLabel1_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }

private:
    std::weak_ptr<RootViewController> menu_;
    std::shared_ptr<ui::Label> helpLabel1_;
    std::shared_ptr<ui::Button> backBtn_;
};

} // namespace screens
