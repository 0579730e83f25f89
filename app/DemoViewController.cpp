#include "app/DemoViewController.h"

#include <string>

#include "platform/media/SystemSound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace app {

namespace {
constexpr int kAlertPress = 3;
constexpr int kResetButton = 1;
} // namespace

DemoViewController::DemoViewController() : ui::ViewController("DemoViewController") {}

DemoViewController::~DemoViewController() { media::disposeSystemSound(clickSound_); }

void DemoViewController::loadView()
{
    auto root = ui::View::make(ui::Rect(0, 0, 320, 568));
    countLabel_ = std::make_shared<ui::Label>(ui::Rect(20, 100, 280, 40));
    countLabel_->setOutletName("countLabel");
    countLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(countLabel_);
    pressBtn_ = std::make_shared<ui::Button>(ui::Rect(110, 200, 100, 44), ui::ButtonType::RoundedRect);
    pressBtn_->setOutletName("pressBtn");
    pressBtn_->setTitle("Press", ui::ControlState::Normal);
    root->addSubview(pressBtn_);
    setView(root);
}

void DemoViewController::viewDidLoad()
{
    clickSound_ = media::createSystemSound("button_click", "caf");
    pressBtn_->addAction([weak = weakAs<DemoViewController>()] {
        if (auto self = weak.lock()) self->pressBtnClicked();
    });
    showCount();
}

void DemoViewController::pressBtnClicked()
{
    media::playSystemSound(clickSound_);
    ++pressCount_;
    showCount();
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
