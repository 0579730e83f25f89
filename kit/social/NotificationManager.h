#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/social/LocalNotificationEntry.h"
#include "platform/ui/AlertView.h"

namespace ui {
struct LaunchOptions;
struct LocalNotification;
} // namespace ui

namespace kit {

// The one place where notifications are handled: pushes from the backend and the local
// reminders. A notification with a "url" that the player tapped (the application not active)
// opens the URL at once; one that arrives while the player is using the application offers the
// URL in an alert; a push without one is left to the push client's standard handling.
// Reminders are scheduled at noon of their day.
//
// One manager per process, made on first use of `shared`. Main thread only.
class NotificationManager : public ui::AlertViewDelegate, public std::enable_shared_from_this<NotificationManager> {
public:
    static std::shared_ptr<NotificationManager> shared();

    // The launch's notification: a push when there is one (counted as an app open), else a
    // reminder. `options` may be null.
    void processNotificationFromLaunchOptions(const ui::LaunchOptions* options);
    void processRemoteNotification(const nlohmann::json& payload);
    void processLocalNotification(const ui::LocalNotification& notification);
    // The alert of a payload or reminder entry: its text, its title (or the application's),
    // and an OK button that opens its "url" when it has one.
    void processNotificationWithAlert(const nlohmann::json& notification);
    void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;
    // Cancels every pending reminder, then schedules one per entry, in order.
    void scheduleLocalNotifications(const std::vector<LocalNotificationEntry>& entries);

    // The URL of the alert shown last, until it is opened.
    const std::optional<std::string>& remoteUrl() const { return remoteUrl_; }

private:
    std::optional<std::string> remoteUrl_;
};

// Noon, in the local calendar, of the day that lies `interval` whole days (of 86400 s) after
// `now` (both in seconds since the reference date).
double noonOfDayAfterInterval(double now, int interval);

} // namespace kit
