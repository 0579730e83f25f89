#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ui {
struct LaunchOptions;
}

namespace push {

// Counts app opens at the push backend (PUSH_BACKEND.md): each count is one event sent in the
// background; a failed send is logged and not repeated. Main thread only.
namespace Analytics {

// An app open from a launch; `options` may be null (a plain start).
void trackAppOpenedWithLaunchOptions(const ui::LaunchOptions* options);
// An app open from a push that the player tapped.
void trackAppOpenedWithRemoteNotificationPayload(const nlohmann::json& payload);

// App opens counted in this run, and forgetting them (tests).
long appOpensCounted();
void reset();

} // namespace Analytics

} // namespace push
