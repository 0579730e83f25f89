#pragma once

#include <memory>

#include "platform/media/SoundPlayer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

namespace app {

// The demo screen (layout "DemoViewController"): a label showing how often the button was
// pressed. At the third press an alert says so; its "Reset" button sets the count back to zero.
class DemoViewController : public ui::ViewController, public ui::AlertViewDelegate {
public:
    static constexpr int kAlertTag = 3;

    DemoViewController();
    ~DemoViewController() override;

    void registerBindings(ui::Binder& binder) override;
    void viewDidLoad() override;

    void pressBtnClicked();
    int pressCount() const { return pressCount_; }

    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& pressBtn() const { return pressBtn_; }

private:
    void showCount();

    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> pressBtn_;
    int pressCount_ = 0;
    media::SystemSoundID clickSound_ = media::kSilentSound;
};

} // namespace app
