/*
 * Turns each app open into one event posted through Backend, marked with whether a push led to it,
 * and keeps a running count in memory.
 */
#include "platform/clients/push/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/clients/push/Backend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LaunchOptions.h"

namespace push::Analytics {

namespace {

constexpr const char* kPath = "/1/events/AppOpened";
long counted = 0;

void send(bool fromPush)
{
    // Counted before the post, so an open whose send later fails is still included.
    ++counted;
    const nlohmann::json event = {{"at", fnd::timeIntervalSinceReferenceDate()}, {"fromPush", fromPush}};
    Backend::post(kPath, event, [](const nlohmann::json&, const std::optional<BackendError>& error) {
        if (error) fnd::logf("An app open was not counted: %s", error->message.c_str());
    });
}

} // namespace

void trackAppOpenedWithLaunchOptions(const ui::LaunchOptions* options)
{
    // Null options, or a launch without a remote notification, send fromPush as false.
    send(options && options->remoteNotification.has_value());
}

void trackAppOpenedWithRemoteNotificationPayload(const nlohmann::json&) { send(true); }

long appOpensCounted() { return counted; }

void reset() { counted = 0; }

} // namespace push::Analytics
