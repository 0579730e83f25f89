#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kit {

// One reminder, as a dictionary: "interval" (whole days from now; it fires at noon of that
// day), "action" (the words of its open button), "alert" (its text) and, optionally, "url" (a
// link it opens when tapped). The whole entry comes back as the notification's user
// information.
using LocalNotificationEntry = nlohmann::json;

LocalNotificationEntry makeLocalNotificationEntry(int interval, const std::string& action, const std::string& alert,
                                                  const std::optional<std::string>& url = std::nullopt);

} // namespace kit
