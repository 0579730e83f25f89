#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/GameShell.h"
#include "platform/ui/ApplicationDelegate.h"
#include "screens/ShellAccess.h"

namespace kit {
class AppFinder;
class AppRatingSolicitor;
} // namespace kit
namespace screens {
class RootViewController;
}
namespace ui {
class Window;
}

namespace app {

// The application delegate: conducts the launch and routes what the platform delivers. The
// game and the screens reach the shell through it: its menu controller `rootVC` and its own
// operations.
class TavrelAppDelegate : public ui::ApplicationDelegate,
                          public screens::RootViewControllerProvider,
                          public screens::AppFinderProvider,
                          public game::GameShellProvider,
                          public screens::LastPostTimeProvider {
public:
    static constexpr const char* kClassName = "TavrelAppDelegate";
    // This edition's internal names: the rating solicitor's (support page) and the finder's.
    static constexpr const char* kInternalAppName = "Tavrel";
    static constexpr const char* kFinderInternalAppName = "rerorevare";
    static constexpr std::int32_t kSolicitRatingAtCount = 8;
    static constexpr std::int32_t kFinderNagCount = 2;

    TavrelAppDelegate();
    ~TavrelAppDelegate() override;

    // The main layout file gives the window; the menu controller's view goes into it.
    bool didFinishLaunchingWithOptions(ui::Application& application, const ui::LaunchOptions* options) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                          const std::vector<std::uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application, const ui::Error& error) override;
    void didReceiveRemoteNotification(ui::Application& application, const nlohmann::json& payload) override;
    void didReceiveLocalNotification(ui::Application& application, const ui::LocalNotification& notification) override;

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<screens::RootViewController>& rootVC() const { return rootVC_; }
    void setRootVC(std::shared_ptr<screens::RootViewController> controller) { rootVC_ = std::move(controller); }
    std::shared_ptr<screens::RootViewController> rootViewController() const override { return rootVC_; }
    std::shared_ptr<game::GameShell> gameShell() const override;
    // The more-games finder made at launch; the menu adds it to its view.
    std::shared_ptr<kit::AppFinder> appFinder() const override { return appFinder_; }
    void setAppFinder(std::shared_ptr<kit::AppFinder> finder) { appFinder_ = std::move(finder); }

    // The user default "lastPostTime" read as a whole number of seconds since the reference
    // date (its leading digits); 0 when it was never stored.
    std::int32_t getLastPostTime() const override;

    // Social posts: a message to the player's feed, and the stock messages at most once in
    // six hours. Without a social-network client no player is logged in, so nothing is posted.
    void postToFacebook(const std::string& message) override;
    void postToFacebookIfNecessary() override;

    // The full edition's store page: its link, and opening it.
    std::string getFullVersionAppLink() const;
    void getFullVersionApp() const override;

    // The application's delegate as this class, or null.
    static std::shared_ptr<TavrelAppDelegate> shared();

private:
    void loadMainLayout();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<screens::RootViewController> rootVC_;
    std::shared_ptr<kit::AppRatingSolicitor> appRatingSolicitor_;
    std::shared_ptr<kit::AppFinder> appFinder_;
};

} // namespace app
