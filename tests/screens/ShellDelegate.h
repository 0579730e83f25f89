#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "screens/HelpViewController.h"
#include "screens/RootViewController.h"
#include "screens/SelectViewController.h"
#include "tests/screens/StandInScreen.h"
#include "util/Util.h"

namespace screenstest {

// An application delegate for the screens' tests: a window of the device's size with the menu
// in it. The screens the installer sets up are real (by default the help and theme choice), each
// given the services it uses of the menu that makes it; the others are stand-ins.
class ShellDelegate : public ui::ApplicationDelegate {
public:
    using ScreenInstaller = std::function<void(const std::shared_ptr<RootViewController>&)>;

    explicit ShellDelegate(ScreenInstaller realScreens = helpAndThemeChoice) : realScreens_(std::move(realScreens)) {}

    static void helpAndThemeChoice(const std::shared_ptr<RootViewController>& root)
    {
        const std::weak_ptr<RootViewController> menu = root;
        root->setScreenFactory(ScreenId::Help, [menu](const std::string& layout) {
            using Links = screens::HelpViewController::Collaborators;
            return std::make_shared<screens::HelpViewController>(layout, Links{.sounds = menu, .switcher = menu});
        });
        const auto chooseTheme = [menu](std::int32_t theme) {
            if (const auto alive = menu.lock()) alive->setThemeIdx(theme);
        };
        root->setScreenFactory(ScreenId::Select, [menu, chooseTheme](const std::string& layout) {
            using Links = screens::SelectViewController::Collaborators;
            return std::make_shared<screens::SelectViewController>(
                layout, Links{.record = menu, .sounds = menu, .switcher = menu, .chooseTheme = chooseTheme});
        });
    }

    bool didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions*) override
    {
        window_ = std::make_shared<ui::Window>(ui::Rect(0, 0, static_cast<float>(Util::getFrameWidth()),
                                                        static_cast<float>(Util::getFrameHeight())));
        menu = std::make_shared<RootViewController>();
        standIns.installOn(*menu);
        realScreens_(menu);
        window_->addSubview(menu->view());
        window_->makeKeyAndVisible();
        return true;
    }

    std::shared_ptr<ui::Window> window() const override { return window_; }

    std::shared_ptr<RootViewController> menu;
    StandInScreens standIns;

private:
    ScreenInstaller realScreens_;
    std::shared_ptr<ui::Window> window_;
};

} // namespace screenstest
