/*
 * Converts a local notification to JSON and back, and finds the user's time zone name. Writing
 * puts out every member, even those at their defaults, while reading accepts any subset, so a form
 * written here reads back in full and a shorter one is filled up with defaults.
 */
#include "platform/ui/LocalNotification.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ui {

namespace {
// Copies one member into `out` if it has the right type, which is tested by a pointer to one of
// nlohmann's is_... methods. An absent or null member leaves `out` as it was, which is how
// defaults survive.
template <class T>
void readMember(const nlohmann::json& json, const char* key, T& out, bool (nlohmann::json::*isRightType)() const noexcept,
                const char* typeName)
{
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!((*it).*isRightType)()) throw std::invalid_argument(std::string("\"") + key + "\" must be " + typeName);
    out = it->get<T>();
}
} // namespace

std::string LocalNotification::defaultTimeZone()
{
    // POSIX allows a colon before a zone name, so ":Europe/Berlin" gives "Europe/Berlin". An empty
    // TZ counts as unset and the search goes on.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? tz + 1 : tz;
    if (std::ifstream in("/etc/timezone"); in) {
        std::string name;
        if (std::getline(in, name) && !name.empty()) return name;
    }
    // With the error_code form a missing file or one that is no link sets `error` instead of
    // throwing.
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (!error) {
        // The name is what follows "zoneinfo/", which is 9 characters long:
        // "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin".
        if (auto pos = target.find("zoneinfo/"); pos != std::string::npos) return target.substr(pos + 9);
    }
    return "UTC";
}

nlohmann::json LocalNotification::toJson() const
{
    return {
        {"fireDate", fireDate},
        {"timeZone", timeZone},
        {"soundName", soundName},
        {"alertAction", alertAction},
        {"alertBody", alertBody},
        {"userInfo", *userInfo},
        {"applicationIconBadgeNumber", applicationIconBadgeNumber},
    };
}

LocalNotification LocalNotification::fromJson(const nlohmann::json& json)
{
    if (!json.is_object()) throw std::invalid_argument("a local notification must be a JSON object");
    LocalNotification n;
    readMember(json, "fireDate", n.fireDate, &nlohmann::json::is_number, "a number");
    readMember(json, "timeZone", n.timeZone, &nlohmann::json::is_string, "a string");
    readMember(json, "soundName", n.soundName, &nlohmann::json::is_string, "a string");
    readMember(json, "alertAction", n.alertAction, &nlohmann::json::is_string, "a string");
    readMember(json, "alertBody", n.alertBody, &nlohmann::json::is_string, "a string");
    readMember(json, "userInfo", *n.userInfo, &nlohmann::json::is_object, "a JSON object");
    // A fraction is refused rather than cut: 2.5 throws, and so does 2.0, which is stored as a
    // floating-point number.
    readMember(json, "applicationIconBadgeNumber", n.applicationIconBadgeNumber, &nlohmann::json::is_number_integer,
               "an integer");
    return n;
}

} // namespace ui
