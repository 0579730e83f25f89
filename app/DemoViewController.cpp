/*
 * Counts button presses on the demo screen and offers a reset through an alert. The binder fills
 * the label and button and routes the click here; viewDidLoad then loads the sound and shows the
 * count, so bindings must come first. Both the click and the alert's answer change the count and
 * call showCount to refresh the label.
 */
#include "app/DemoViewController.h"

#include <string>

#include "platform/media/SystemSound.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace app {

namespace {
constexpr int kAlertPress = 3;
constexpr int kResetButton = 1;
} // namespace

DemoViewController::DemoViewController() : ui::ViewController("DemoViewController") {}

DemoViewController::~DemoViewController() { media::disposeSystemSound(clickSound_); }

void DemoViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("countLabel", countLabel_);
    binder.outlet("pressBtn", pressBtn_);
    binder.action("pressBtnClicked", [this] { pressBtnClicked(); });
}

void DemoViewController::viewDidLoad()
{
    clickSound_ = media::createSystemSound("button_click", "caf");
    showCount();
}

void DemoViewController::pressBtnClicked()
{
    media::playSystemSound(clickSound_);
    ++pressCount_;
    showCount();
    // Equality, not "at least": the fourth press shows nothing, but after a reset the third press
    // does again.
    if (pressCount_ == kAlertPress) {
        auto alert = std::make_shared<ui::AlertView>("Demo", "The button was pressed three times.",
                                                     weakAs<DemoViewController>(), "OK",
                                                     std::vector<std::string>{"Reset"});
        alert->setTag(kAlertTag);
        alert->show();
    }
}

void DemoViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() != kAlertTag || buttonIndex != kResetButton) return;
    pressCount_ = 0;
    showCount();
}

void DemoViewController::showCount() { countLabel_->setText("Pressed " + std::to_string(pressCount_) + " times"); }

} // namespace app
