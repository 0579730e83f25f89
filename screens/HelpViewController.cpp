#include "screens/HelpViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/RootViewController.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr int kButtonTitleMaxChars = 17;

} // namespace

HelpViewController::HelpViewController(std::string layoutName, std::weak_ptr<RootViewController> menu)
    : ui::ViewController(std::move(layoutName)), menu_(std::move(menu)) {}

void HelpViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("helpLabel1", helpLabel1_);
    binder.outlet("backBtn", backBtn_);
    binder.action("backBtnClicked", [this] { backBtnClicked(); });
}

void HelpViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    helpLabel1_->setText(fnd::localized("HelpMessage1"));
    Util::setButtonTitleAndAdjustFontSize(*backBtn_, fnd::localized("PlayButtonTitle"), kButtonTitleMaxChars);
}

void HelpViewController::activateTouch() { backBtn_->setEnabled(true); }

void HelpViewController::backBtnClicked()
{
    const auto menu = menu_.lock();
    if (!menu) return;
    menu->playButtonSound();
    menu->toggleView(ScreenId::Select);
}

} // namespace screens
