#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/DelayedCall.h"
#include "platform/ui/ApplicationDelegate.h"

namespace ui {

class LocalNotificationSchedule;
class Window;

enum class ApplicationState { Active, Inactive, Background };
const char* applicationStateName(ApplicationState state); // "active", "inactive", "background"

// Kinds of remote notifications, combined as a mask.
enum RemoteNotificationType : unsigned {
    RemoteNotificationTypeNone = 0,
    RemoteNotificationTypeBadge = 1,
    RemoteNotificationTypeSound = 2,
    RemoteNotificationTypeAlert = 4,
};

// The one application object of the process: its delegate and key window, URLs it opens, the
// icon badge, the status bar, its state, push registration and local notifications.
// Main thread only. Backends drive it through the lifecycle operations at the end.
class Application {
public:
    static Application& shared();

    // The delegate, held for the whole run.
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    template <class T>
    std::shared_ptr<T> delegateAs() const { return std::dynamic_pointer_cast<T>(delegate_); }

    // The window that receives touches: the one made key last (Window::makeKeyAndVisible),
    // else the delegate's window.
    std::shared_ptr<Window> keyWindow() const;

    // Opens a URL outside the application (a browser, the store). Only the schemes http,
    // https, itms and itms-apps are opened; others are refused with a log line. Each opened
    // URL is logged and recorded, then handed to the URL opener when one is installed.
    // Answers whether the URL was opened.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // The URLs opened so far, handed over; the record starts afresh.
    std::vector<std::string> takeOpenedURLs() { return std::exchange(openedURLs_, {}); }
    // What opens URLs for real (the desktop opener in a windowed run); none records only.
    using URLOpener = std::function<bool(const std::string& url)>;
    void setURLOpener(URLOpener opener) { urlOpener_ = std::move(opener); }

    long applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(long number) { badgeNumber_ = number; }

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }

    ApplicationState applicationState() const { return state_; }

    // Asks for a push device token. The delegate hears back on the main thread 0.1 s later:
    // the token (32 bytes, made once per data folder and kept in its file "device-token"),
    // or a failure when the setting "push.enabled" is false or the token cannot be kept.
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned enabledRemoteNotificationTypes() const { return remoteTypes_; }

    // Local notifications, kept in the data folder's "notifications.json". While the
    // application is active, each is delivered to the delegate when its fire date passes and
    // then leaves the pending list.
    void scheduleLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();
    std::vector<LocalNotification> scheduledLocalNotifications() const;

    // --- Lifecycle, driven by the backend -------------------------------------------------
    // Starts the application with its delegate: didFinishLaunchingWithOptions (state
    // inactive), then, when the options hold a URL, the delegate's openURL with it; then the
    // state becomes active. Notifications whose fire date passed while the application was
    // not running are dropped from the schedule with a log line. Answers the delegate's answer.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate);
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options);
    bool isLaunched() const { return launched_; }
    // Leaves the foreground (a minimised window): state background. Notifications that fall
    // due meanwhile are dropped with a log line, not delivered.
    void enterBackground();
    // Back to the foreground: state inactive, willEnterForeground, state active.
    void enterForeground();
    // willTerminate, then nothing more is delivered.
    void terminate();
    // A URL handed to the running application (from the desktop): the delegate's openURL.
    bool deliverOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication);
    // A push that arrived while the application runs: didReceiveRemoteNotification.
    void deliverRemoteNotification(const nlohmann::json& payload);

    // Forgets the delegate, recorded URLs, badge, state and pending calls; the
    // schedule is read again from the data folder on next use (tests).
    void reset();

private:
    Application();
    ~Application();
    LocalNotificationSchedule& schedule() const;
    void answerRemoteRegistration();
    void armLocalNotificationCheck();
    void deliverDueLocalNotifications();
    void dropPassedLocalNotifications(const char* why);

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::string> openedURLs_;
    URLOpener urlOpener_;
    long badgeNumber_ = 0;
    bool statusBarHidden_ = false;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    unsigned remoteTypes_ = RemoteNotificationTypeNone;
    // Every delayed call of the application's own (they hold nothing), and the next check
    // of the local notifications among them.
    fnd::PendingCalls pendingCalls_;
    fnd::DelayedCall localNotificationCheck_;
    mutable std::unique_ptr<LocalNotificationSchedule> schedule_;
};

} // namespace ui
