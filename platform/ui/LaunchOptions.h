#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/JsonValue.h"
#include "platform/ui/LocalNotification.h"

namespace ui {

// Why the application was started, when it was started for a reason: a tapped remote
// notification, a tapped local notification, or a URL it was asked to open.
struct LaunchOptions {
    std::optional<fnd::JsonValue> remoteNotification; // the push payload (a JSON object)
    std::optional<LocalNotification> localNotification;
    std::optional<std::string> url;
    std::optional<std::string> sourceApplication;     // who asked to open `url`

    bool empty() const { return !remoteNotification && !localNotification && !url; }
    // {"remoteNotification": ..., "localNotification": ..., "url": ..., "sourceApplication": ...},
    // members present only when set (for logs and the driver).
    nlohmann::json toJson() const;
};

} // namespace ui
