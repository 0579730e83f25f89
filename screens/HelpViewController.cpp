/*
 * Shows the instructions and leads on to the theme choice. The outlets must be bound before
 * `viewDidLoad` fills them or `activateTouch` enables the button, as neither checks for null.
 */
#include "screens/HelpViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/ScreenId.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr int kButtonTitleMaxChars = 17;

} // namespace

HelpViewController::HelpViewController(std::string layoutName, Collaborators collaborators)
    : ui::ViewController(std::move(layoutName)), shell_(std::move(collaborators)) {}

void HelpViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("helpLabel1", helpLabel1_);
    binder.outlet("backBtn", backBtn_);
    // The handler captures a bare `this`, so the binding must not fire after the controller is
    // destroyed.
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
    const auto sounds = shell_.sounds.lock();
    const auto switcher = shell_.switcher.lock();
    // Testing both links first means no click sound is played when the screen cannot change.
    if (!sounds || !switcher) return;
    sounds->playButtonSound();
    switcher->toggleView(static_cast<std::int32_t>(ScreenId::Select));
}

} // namespace screens
