#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "screens/RootViewController.h"
#include "screens/ScoresViewController.h"
#include "tests/screens/ScoresServiceServer.h"
#include "tests/screens/ShellDelegate.h"
#include "tests/screens/StandInScreen.h"
#include "tests/support/RunUntil.h"
#include "tests/support/ShellTest.h"
#include "util/Util.h"

namespace scorestest {

using screens::RootViewController;
using screens::ScoresViewController;
using screens::ScreenId;
using testsupport::runLoopUntil;

// A device of a profile with its own name and vendor identifier (none: it has none to give).
class NamedDevice : public ui::Device, public ui::InterfaceIdiomCapable, public ui::VendorIdentifierCapable {
public:
    NamedDevice(ui::DeviceProfile profile, std::string name, std::optional<std::string> identifier)
        : profile_(std::move(profile)), name_(std::move(name)), identifier_(std::move(identifier))
    {
    }
    std::string name() const override { return name_; }
    std::string model() const override { return profile_.model; }
    std::string systemVersion() const override { return ui::DesktopDevice::kDefaultSystemVersion; }
    ui::UserInterfaceIdiom userInterfaceIdiom() const override { return profile_.idiom; }
    std::optional<std::string> identifierForVendor() const override { return identifier_; }

private:
    ui::DeviceProfile profile_;
    std::string name_;
    std::optional<std::string> identifier_;
};

// The menu in a window of the device's size with the real scores screen, given the menu that
// makes it as its record, sounds and switcher, and stand-ins for the others.
class ScoresShellDelegate : public screenstest::ShellDelegate {
public:
    ScoresShellDelegate()
        : ShellDelegate([](const std::shared_ptr<RootViewController>& root) {
              root->setScreenFactory(ScreenId::Scores, [menu = std::weak_ptr<RootViewController>(root)](
                                                           const std::string& layout) {
                  return std::make_shared<ScoresViewController>(
                      layout, ScoresViewController::Collaborators{.record = menu, .sounds = menu, .switcher = menu});
              });
          })
    {
    }
};

// The shell launched with the scores service on the loopback interface as "web.host", the log
// kept, and helpers to reach the scores screen and wait for the service's answers.
class ScoresScreenTest : public testsupport::ShellTest {
protected:
    static constexpr const char* kIdentifier = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(service.isRunning());
        fnd::Settings::shared().set("web.host", service.host());
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
        useNamedDevice("tall", "Test Phone", kIdentifier);
    }

    void TearDown() override
    {
        service.releaseAll();
        // The screens still alive go quietly with the rest of the world.
        fnd::setLogSink([](const std::string&) {});
        ShellTest::TearDown();
        fnd::setLogSink({});
    }

    static void useNamedDevice(const std::string& profile, const std::string& name, std::optional<std::string> identifier)
    {
        const auto chosen = ui::DeviceProfile::named(profile);
        ui::installDeviceProfile(*chosen);
        ui::Device::setCurrent(std::make_shared<NamedDevice>(*chosen, name, std::move(identifier)));
    }

    void launch(std::int32_t bestScore = 0)
    {
        ui::Application::shared().reset();
        delegate = std::make_shared<ScoresShellDelegate>();
        ASSERT_TRUE(backend->launch(delegate));
        menu = delegate->menu;
        menu->setBestScore(bestScore);
    }

    // Switches to the scores screen and lets its curl end.
    std::shared_ptr<ScoresViewController> arrive()
    {
        menu->toggleView(ScreenId::Scores);
        runFor(1.0);
        return scores();
    }

    std::shared_ptr<ScoresViewController> scores() const
    {
        return std::dynamic_pointer_cast<ScoresViewController>(menu->scoresVC());
    }

    // Waits until the service has had `count` top-list requests and the page is in.
    bool pageLoaded(const std::shared_ptr<ScoresViewController>& screen, std::size_t count)
    {
        return runLoopUntil([&] { return service.count("top") >= count && !screen->webView()->isLoading(); });
    }

    static std::shared_ptr<ui::AlertView> topAlert()
    {
        const auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    static std::vector<std::string> buttonTitles(const ui::AlertView& alert)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i));
        return titles;
    }

    // A finger's tap on the middle of a view, delivered by the window as a player's would be.
    void tap(const ui::View& view)
    {
        const ui::Rect bounds = view.bounds();
        const ui::Point middle = view.convertPoint({bounds.midX(), bounds.midY()}, nullptr);
        const auto window = delegate->window();
        window->touchBegan(middle);
        runFor(0.05);
        window->touchEnded(middle);
    }

    bool loggedLine(const std::string& line) const
    {
        for (const auto& l : logged)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    ScoresServiceServer service;
    std::shared_ptr<ScoresShellDelegate> delegate;
    std::shared_ptr<RootViewController> menu;
    std::vector<std::string> logged;
};

} // namespace scorestest
