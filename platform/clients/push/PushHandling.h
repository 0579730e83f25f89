#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace push {

// The push client's standard handling of a push. While the application is active: an alert
// titled with the bundle name, the payload's "aps" "alert" as its message and one "OK" button,
// the icon badge set to "aps" "badge", and the sound "aps" "sound" played when it names one of
// the application's sounds ("hint.caf"). While it is not active: nothing.
void handlePush(const nlohmann::json& payload);

// The alert text of a payload's "aps": its "alert" when that is a text, or the "body" of an
// alert given as an object; empty otherwise.
std::string apsAlertText(const nlohmann::json& payload);

} // namespace push
