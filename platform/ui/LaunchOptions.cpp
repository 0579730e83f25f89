/*
 * Builds the object member by member, so options with nothing set give {} rather than null.
 */
#include "platform/ui/LaunchOptions.h"

#include <nlohmann/json.hpp>

namespace ui {

nlohmann::json LaunchOptions::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    // The first * opens the optional, the second the JsonValue inside it.
    if (remoteNotification) json["remoteNotification"] = **remoteNotification;
    if (localNotification) json["localNotification"] = localNotification->toJson();
    if (url) json["url"] = *url;
    if (sourceApplication) json["sourceApplication"] = *sourceApplication;
    return json;
}

} // namespace ui
