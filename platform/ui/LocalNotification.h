#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/JsonValue.h"

namespace ui {

// A reminder the application schedules for a moment in the future.
struct LocalNotification {
    // Sound name meaning the system's default notification sound.
    static constexpr const char* kDefaultSoundName = "default";

    double fireDate = 0.0;    // seconds since 2001-01-01 00:00:00 UTC
    std::string timeZone;     // time zone name (e.g. "Europe/Berlin"), empty for none
    std::string soundName;    // empty: silent
    std::string alertAction;  // the words of the notification's open button
    std::string alertBody;    // the notification's text
    fnd::JsonValue userInfo = fnd::JsonValue::object(); // handed back when delivered
    long applicationIconBadgeNumber = 0;

    // The user's time zone name: $TZ, else the system's (/etc/timezone, /etc/localtime),
    // else "UTC".
    static std::string defaultTimeZone();

    // The JSON form kept in the data folder: members "fireDate", "timeZone", "soundName",
    // "alertAction", "alertBody", "userInfo", "applicationIconBadgeNumber".
    nlohmann::json toJson() const;
    // Reads that form; absent members keep their defaults. A member of the wrong type throws
    // std::invalid_argument naming it.
    static LocalNotification fromJson(const nlohmann::json& json);

    bool operator==(const LocalNotification&) const = default;
};

} // namespace ui
