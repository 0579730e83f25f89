/*
 * Builds a reminder's dictionary from its parts, leaving the "url" key out altogether when no link
 * is given, so a lookup finds nothing.
 */
#include "kit/social/LocalNotificationEntry.h"

#include <nlohmann/json.hpp>

namespace kit {

LocalNotificationEntry makeLocalNotificationEntry(int interval, const std::string& action, const std::string& alert,
                                                  const std::optional<std::string>& url)
{
    LocalNotificationEntry entry = {{"interval", interval}, {"action", action}, {"alert", alert}};
    if (url) entry["url"] = *url;
    return entry;
}

} // namespace kit
