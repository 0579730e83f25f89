#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ReminderList.h"
#include "game/ShellServices.h"
#include "platform/ui/ApplicationDelegate.h"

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

// The application delegate: conducts the launch and routes what the platform delivers. It
// makes the menu controller `rootVC` and gives each screen the menu's services and its own
// posting and full-edition operations as the menu makes the screen. Held by a shared pointer.
class TavrelAppDelegate : public ui::ApplicationDelegate,
                          public game::Posting,
                          public std::enable_shared_from_this<TavrelAppDelegate> {
public:
    static constexpr const char* kClassName = "TavrelAppDelegate";
    // This edition's internal names: the rating solicitor's (support page) and the finder's.
    static constexpr const char* kInternalAppName = "Tavrel";
    static constexpr const char* kFinderInternalAppName = "rerorevare";
    static constexpr std::int32_t kSolicitRatingAtCount = 8;
    static constexpr std::int32_t kFinderNagCount = 2;

    TavrelAppDelegate();
    ~TavrelAppDelegate() override;

    // The launch, in order: the push backend's keys, the menu into the window, the launch's
    // notification, then appLaunched.
    bool didFinishLaunchingWithOptions(ui::Application& application, const ui::LaunchOptions* options) override;
    void willEnterForeground(ui::Application& application) override;
    // Closes the social network's session; its stored login stays for the next launch.
    void willTerminate(ui::Application& application) override;
    bool openURL(ui::Application& application, const std::string& url,
                 const std::optional<std::string>& sourceApplication) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                          const std::vector<std::uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& application, const ui::Error& error) override;
    void didReceiveRemoteNotification(ui::Application& application, const nlohmann::json& payload) override;
    void didReceiveLocalNotification(ui::Application& application, const ui::LocalNotification& notification) override;

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<screens::RootViewController>& rootVC() const { return rootVC_; }
    void setRootVC(std::shared_ptr<screens::RootViewController> controller) { rootVC_ = std::move(controller); }
    // The more-games finder made at launch; the menu adds it to its view.
    std::shared_ptr<kit::AppFinder> appFinder() const { return appFinder_; }
    void setAppFinder(std::shared_ptr<kit::AppFinder> finder) { appFinder_ = std::move(finder); }

    // Every arrival of the player (launch and return to the foreground): push registration,
    // the arrival time ("applt"), the badge cleared, the comeback gift after more than 20 days
    // away, and the reminders scheduled anew.
    void appLaunched();

    // The user default "lastPostTime" read as a whole number of seconds since the reference
    // date (its leading digits); 0 when it was never stored. It is stored whenever a post is
    // sent.
    std::int32_t getLastPostTime() const;
    void saveLastPostTime();
    // One of the three stock messages, at most once in six hours.
    void postToFacebookIfNecessary() override;
    // The message with the game's link, picture and Play action, while the player is logged in.
    void postToFacebook(const std::string& message) override;

    // The full edition's store page: its link, and opening it.
    std::string getFullVersionAppLink() const;
    void getFullVersionApp() const override;
    void showNetworkFailureAlertView() const;

    // The application's delegate as this class, or null.
    static std::shared_ptr<TavrelAppDelegate> shared();

private:
    void loadMainLayout();
    // The 60-day reminder's prompt and link, given by the more-games finder.
    std::optional<ReminderTexts::MoreGames> moreGamesReminder() const;

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<screens::RootViewController> rootVC_;
    std::shared_ptr<kit::AppRatingSolicitor> appRatingSolicitor_;
    std::shared_ptr<kit::AppFinder> appFinder_;
};

} // namespace app
