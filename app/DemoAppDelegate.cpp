/*
 * Puts up the demo window and leaves a record of the events it is told about in the user defaults,
 * under keys starting with "demo.". Launching shows the window, records the launch options, passes
 * a notification that caused the launch to the same handlers that serve a running application,
 * then registers for pushes and may schedule a reminder. Events that can repeat are added to lists
 * through append, which stores by way of note; single facts overwrite their key.
 */
#include "app/DemoAppDelegate.h"

#include "app/DemoViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataFolderFile.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

namespace app {

namespace {
constexpr double kReminderDelay = 60.0;

// The demo writes down what reached it, so the driver's `defaults` shows it.
void note(const std::string& key, nlohmann::json value)
{
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(std::move(value), key);
    // Synchronized after each write rather than once at the end, so a record doesn't depend on an
    // orderly exit.
    defaults.synchronize();
}

// Adds one entry by reading the stored list, extending it and storing it whole. A missing key
// starts an empty list, and a value that is not a list is replaced by one.
void append(const std::string& key, nlohmann::json value)
{
    auto list = fnd::UserDefaults::standard().objectForKey(key).value_or(nlohmann::json::array());
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(std::move(value));
    note(key, std::move(list));
}
} // namespace

bool DemoAppDelegate::didFinishLaunchingWithOptions(ui::Application& application, const ui::LaunchOptions* options)
{
    const auto* screen = ui::Screen::mainScreen();
    // Without a main screen the window gets 320x568 points, the size of the default "tall" device.
    window_ = std::make_shared<ui::Window>(screen ? screen->bounds() : ui::Rect(0, 0, 320, 568));
    root_ = std::make_shared<DemoViewController>();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();

    // Null is written for a launch without options, so that the value of an earlier launch doesn't
    // linger.
    note("demo.launchOptions", options ? options->toJson() : nlohmann::json(nullptr));
    // Comes after the window is visible and the launch options are noted, so the handlers run with
    // the screen already in place.
    if (options && options->remoteNotification) didReceiveRemoteNotification(application, *options->remoteNotification);
    if (options && options->localNotification) didReceiveLocalNotification(application, *options->localNotification);

    // The reminder below asks for a badge of 1; each launch sets it back to 0.
    application.setApplicationIconBadgeNumber(0);
    application.registerForRemoteNotificationTypes(ui::RemoteNotificationTypeBadge | ui::RemoteNotificationTypeSound |
                                                   ui::RemoteNotificationTypeAlert);
    // One reminder a minute after the first launch, kept until it fires.
    if (application.scheduledLocalNotifications().empty() && !fnd::UserDefaults::standard().objectForKey("demo.reminderScheduled")) {
        ui::LocalNotification reminder;
        reminder.fireDate = fnd::timeIntervalSinceReferenceDate() + kReminderDelay;
        reminder.timeZone = ui::LocalNotification::defaultTimeZone();
        reminder.soundName = ui::LocalNotification::kDefaultSoundName;
        reminder.alertAction = "Play";
        reminder.alertBody = "Demo reminder";
        // The "alert" entry repeats the body under the key launchOptionsFrom reads, so this same
        // object given to --launch-local restores the text.
        reminder.userInfo = {{"alert", reminder.alertBody}, {"interval", 0}};
        reminder.applicationIconBadgeNumber = 1;
        application.scheduleLocalNotification(reminder);
        // This mark outlasts the reminder. Once that has fired the scheduled list can be empty
        // again, and the key alone then stops later launches from scheduling another.
        note("demo.reminderScheduled", reminder.fireDate);
    }
    return true;
}

void DemoAppDelegate::willEnterForeground(ui::Application&) { append("demo.events", "foreground"); }

void DemoAppDelegate::willTerminate(ui::Application&) { fnd::log("Demo application terminating"); }

bool DemoAppDelegate::openURL(ui::Application& application, const std::string& url,
                              const std::optional<std::string>& sourceApplication)
{
    // Recorded before the URL is passed on; a missing source application is stored as null.
    append("demo.openedURLs", {{"url", url}, {"source", sourceApplication ? nlohmann::json(*sourceApplication) : nullptr}});
    // Links the demo has no use for go back to the system.
    application.openURL(url);
    return true;
}

void DemoAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                       const std::vector<std::uint8_t>& deviceToken)
{
    // Stored as text because raw bytes have no plain JSON form; a new registration overwrites the
    // old token.
    note("demo.deviceToken", ui::hexText(deviceToken));
}

void DemoAppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const ui::Error& error)
{
    // Has a key of its own, so a failure leaves a token from an earlier success in place.
    note("demo.deviceTokenError", error.text());
}

void DemoAppDelegate::didReceiveRemoteNotification(ui::Application& application, const nlohmann::json& payload)
{
    // The state is read at the moment of delivery, so the entry shows what the application was
    // doing when the payload came.
    append("demo.remoteNotifications",
           {{"payload", payload}, {"state", ui::applicationStateName(application.applicationState())}});
}

void DemoAppDelegate::didReceiveLocalNotification(ui::Application& application, const ui::LocalNotification& notification)
{
    append("demo.localNotifications",
           {{"userInfo", notification.userInfo}, {"state", ui::applicationStateName(application.applicationState())}});
}

} // namespace app
