#pragma once

#include <memory>

#include "platform/ui/ApplicationDelegate.h"

namespace ui {
class Window;
}

namespace app {

class DemoViewController;

// A stand-in application delegate until the game's own lands: one window showing the demo
// screen (a label and a button that counts its presses). It answers to the delegate class
// name the entry point gives.
class DemoAppDelegate : public ui::ApplicationDelegate {
public:
    static constexpr const char* kClassName = "TavrelAppDelegate";

    bool didFinishLaunchingWithOptions(ui::Application& application, const ui::LaunchOptions* options) override;
    void willEnterForeground(ui::Application& application) override;
    void willTerminate(ui::Application& application) override;
    bool openURL(ui::Application& application, const std::string& url,
                 const std::optional<std::string>& sourceApplication) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                          const std::vector<std::uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application, const ui::Error& error) override;
    void didReceiveRemoteNotification(ui::Application& application, const nlohmann::json& payload) override;
    void didReceiveLocalNotification(ui::Application& application, const ui::LocalNotification& notification) override;

    std::shared_ptr<ui::Window> window() const override { return window_; }
    const std::shared_ptr<DemoViewController>& rootViewController() const { return root_; }

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<DemoViewController> root_;
};

} // namespace app
