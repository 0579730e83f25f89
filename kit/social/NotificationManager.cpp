/*
 * Turns an incoming push or reminder into an opened URL, an alert or the push client's own
 * handling, and replaces the set of pending reminders. The launch entry picks one notification and
 * passes it to the push or the reminder handler; both clear the badge and branch on whether the
 * application is active. The alert path keeps its URL in remoteUrl_, which the dismissal callback
 * reads and empties, so a newer alert replaces the URL of an older one.
 */
#include "kit/social/NotificationManager.h"

#include <cstdint>
#include <ctime>

#include <nlohmann/json.hpp>

#include "kit/social/URLLauncher.h"
#include "platform/clients/push/Analytics.h"
#include "platform/clients/push/PushHandling.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/LaunchOptions.h"
#include "platform/ui/LocalNotification.h"

namespace kit {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isActive() { return ui::Application::shared().applicationState() == ui::ApplicationState::Active; }

// A member that is a text, or none (absent, or of another kind).
std::optional<std::string> textOf(const nlohmann::json& object, const char* key)
{
    // A payload that is an array, a number or null simply counts as having no members.
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Treats an empty text as none, so a payload with "url": "" takes the same path as one without the
// key.
std::optional<std::string> nonEmptyText(const nlohmann::json& object, const char* key)
{
    auto text = textOf(object, key);
    if (text && text->empty()) return std::nullopt;
    return text;
}

// Invalid UTF-8 is replaced, because the default handler would throw and a log line would then
// stop the notification from being handled.
std::string dump(const nlohmann::json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A date as the log shows it: "2020-01-04 11:00:00 +0000".
std::string dateText(double sinceReference)
{
    const auto seconds = static_cast<std::time_t>(fnd::unixFromReference(sinceReference));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The format gives 25 characters for a four-digit year, plus the terminator.
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
    return text;
}

} // namespace

// Adds the days as plain seconds, then takes noon of the local day reached. With `now` at 15:00
// and an interval of 2, the base is 172800 s later, and the result is that day's noon, not the
// next one. An interval of 0 in the afternoon therefore gives a noon already past. Intervals up to
// 24855 days (2147472000 s) fit the 32-bit offset.
double noonOfDayAfterInterval(double now, int interval)
{
    // The product in 32-bit arithmetic, as the reminders have always been counted.
    const auto offset = static_cast<std::int32_t>(static_cast<std::int64_t>(interval) * kSecondsPerDay);
    const double base = now + static_cast<double>(offset);
    const auto unixBase = static_cast<std::time_t>(fnd::unixFromReference(base));
    return fnd::referenceFromUnix(static_cast<double>(fnd::noonOfDayAhead(unixBase, 0)));
}

std::shared_ptr<NotificationManager> NotificationManager::shared()
{
    // The manager has to be owned by a shared_ptr: the alert is given weak_from_this(), which is
    // empty for an object held in another way.
    static const std::shared_ptr<NotificationManager> manager = std::make_shared<NotificationManager>();
    return manager;
}

void NotificationManager::processNotificationFromLaunchOptions(const ui::LaunchOptions* options)
{
    if (!options) return;
    // A push wins over a reminder, and the return below keeps the second one from being handled as
    // well.
    if (options->remoteNotification) {
        fnd::logf("Handling remote notification from app start: %s", dump(**options->remoteNotification).c_str());
        push::Analytics::trackAppOpenedWithLaunchOptions(options);
        processRemoteNotification(**options->remoteNotification);
        return;
    }
    if (options->localNotification) {
        fnd::logf("Handling local notification from app start: %s", dump(options->localNotification->toJson()).c_str());
        processLocalNotification(*options->localNotification);
    }
}

void NotificationManager::processRemoteNotification(const nlohmann::json& payload)
{
    // Read once, so that the counting and the choice further down rest on the same state.
    const bool active = isActive();
    if (!active) push::Analytics::trackAppOpenedWithRemoteNotificationPayload(payload);
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    const auto url = nonEmptyText(payload, "url");
    if (!url) {
        push::handlePush(payload);
    } else if (!active) {
        URLLauncher::openURL(*url, std::nullopt, false);
    } else {
        processNotificationWithAlert(payload);
    }
}

void NotificationManager::processLocalNotification(const ui::LocalNotification& notification)
{
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    // A tapped reminder without a URL has nothing left to do once the application is open, so no
    // alert repeats its text.
    if (!isActive()) {
        if (const auto url = nonEmptyText(*notification.userInfo, "url")) URLLauncher::openURL(*url, std::nullopt, false);
        return;
    }
    processNotificationWithAlert(*notification.userInfo);
}

void NotificationManager::processNotificationWithAlert(const nlohmann::json& notification)
{
    // A push carries its text in the standard payload; a reminder entry has it under "alert",
    // hence the second lookup.
    std::string text = push::apsAlertText(notification);
    if (text.empty()) text = nonEmptyText(notification, "alert").value_or("");
    // Leaves before remoteUrl_ is touched, so an alert already on screen keeps its URL.
    if (text.empty()) {
        fnd::logf("No alert could be found in the push notification: %s", dump(notification).c_str());
        return;
    }
    const std::string title = nonEmptyText(notification, "title").value_or(fnd::localized("ApplicationTitle"));
    // Overwritten even when this notification has no URL, so one left by an earlier alert cannot
    // be opened from here.
    remoteUrl_ = textOf(notification, "url");
    std::shared_ptr<ui::AlertView> alert;
    if (remoteUrl_ && !remoteUrl_->empty()) {
        // Only an alert with a URL gets a delegate and an OK button. The delegate is weak, so the
        // alert does not keep the manager alive.
        alert = std::make_shared<ui::AlertView>(title, text, weak_from_this(), fnd::localized("SubmitCancel"),
                                                std::vector<std::string>{fnd::localized("OKAlert")});
    } else {
        alert = std::make_shared<ui::AlertView>(title, text, std::weak_ptr<ui::AlertViewDelegate>(),
                                                fnd::localized("SubmitCancel"), std::vector<std::string>{});
    }
    alert->show();
}

void NotificationManager::didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex)
{
    if (!remoteUrl_ || remoteUrl_->empty() || buttonIndex == alert.cancelButtonIndex()) return;
    // The URL is taken out and the member emptied before the launcher runs, so a further dismissal
    // finds nothing to open. A moved-from optional still holds a value, which is why the empty
    // text is assigned; remoteUrl() then answers that text, not none.
    const std::string url = std::move(*remoteUrl_);
    remoteUrl_ = std::string();
    URLLauncher::openURL(url, std::nullopt);
}

void NotificationManager::scheduleLocalNotifications(const std::vector<LocalNotificationEntry>& entries)
{
    auto& application = ui::Application::shared();
    // The list replaces whatever was pending, so an empty list just clears the reminders.
    application.cancelAllLocalNotifications();
    // Read once for the whole list, so its entries count from the same day even if midnight passes
    // meanwhile.
    const double now = fnd::timeIntervalSinceReferenceDate();
    for (const auto& entry : entries) {
        const auto interval = entry.is_object() ? entry.find("interval") : entry.end();
        // The object test comes first, as the iterator means something only for an object. A 3
        // passes; 3.0 and "3" are skipped, and the remaining entries are still scheduled.
        if (!entry.is_object() || interval == entry.end() || !interval->is_number_integer()) {
            fnd::logf("A reminder without a whole number of days is not scheduled: %s", dump(entry).c_str());
            continue;
        }
        ui::LocalNotification notification;
        notification.timeZone = ui::LocalNotification::defaultTimeZone();
        notification.soundName = ui::LocalNotification::kDefaultSoundName;
        notification.fireDate = noonOfDayAfterInterval(now, interval->get<int>());
        notification.alertAction = textOf(entry, "action").value_or("");
        notification.alertBody = textOf(entry, "alert").value_or("");
        // The whole entry travels along, because processLocalNotification later looks there for
        // the "url", the alert text and the title.
        notification.userInfo = entry;
        notification.applicationIconBadgeNumber = 1;
        application.scheduleLocalNotification(notification);
        fnd::logf("Scheduled notification for %s", dateText(notification.fireDate).c_str());
    }
}

} // namespace kit
