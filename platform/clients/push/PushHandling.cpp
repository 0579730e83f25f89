/*
 * Applies a push payload to the running application as an alert, a badge and a sound. Each part is
 * looked up and type-checked separately, so one that is missing or malformed is skipped without
 * stopping the others. A payload without an "aps" object has no effect.
 */
#include "platform/clients/push/PushHandling.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace push {

namespace {

// The result points into the payload, so it may be used only while the payload lives unchanged.
const nlohmann::json* aps(const nlohmann::json& payload)
{
    if (!payload.is_object()) return nullptr;
    const auto it = payload.find("aps");
    return it != payload.end() && it->is_object() ? &*it : nullptr;
}

// A sound of the application named "name.ext" (a plain name and a sound file's extension);
// anything else names no sound, so a payload can never reach a file outside the resources.
void playNamedSound(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    // "hint.caf" splits at its last dot into "hint" and "caf". A name without a dot, or with its
    // only dot in front, as in ".caf", is refused; "a.b.caf" gives "a.b", which the character
    // check below rejects.
    if (dot == std::string::npos || dot == 0) return;
    const std::string name = fileName.substr(0, dot);
    const std::string extension = fileName.substr(dot + 1);
    // The unsigned char parameter matters: std::isalnum has undefined behaviour for negative
    // values, which bytes above 127 can be as plain char.
    const bool plainName = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
    if (!plainName || (extension != "caf" && extension != "wav")) return;
    // Checked before the map is touched, so names without a resource add no entries to it.
    if (!fnd::Bundle::main().pathForResource(name, extension)) return;
    // Keeps one sound id per file name for the whole run, so a repeated push replays the sound
    // created the first time.
    static std::map<std::string, media::SystemSoundID> sounds;
    auto [it, made] = sounds.try_emplace(fileName, media::kSilentSound);
    if (made) it->second = media::createSystemSound(name, extension);
    media::playSystemSound(it->second);
}

} // namespace

std::string apsAlertText(const nlohmann::json& payload)
{
    const auto* standard = aps(payload);
    if (!standard) return {};
    const auto it = standard->find("alert");
    if (it == standard->end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object()) {
        const auto body = it->find("body");
        if (body != it->end() && body->is_string()) return body->get<std::string>();
    }
    return {};
}

void handlePush(const nlohmann::json& payload)
{
    auto& application = ui::Application::shared();
    if (application.applicationState() != ui::ApplicationState::Active) return;
    const std::string text = apsAlertText(payload);
    // A push without alert text shows no alert, but its badge and sound still apply.
    if (!text.empty()) {
        auto alert = std::make_shared<ui::AlertView>(fnd::Bundle::main().bundleName(), text, std::weak_ptr<ui::AlertViewDelegate>(),
                                                     std::string("OK"), std::vector<std::string>{});
        alert->show();
    }
    const auto* standard = aps(payload);
    if (!standard) return;
    // Only a JSON integer counts: 0 is passed on like any other, while "3" or 2.5 leaves the badge
    // as it was.
    if (const auto badge = standard->find("badge"); badge != standard->end() && badge->is_number_integer())
        application.setApplicationIconBadgeNumber(badge->get<long>());
    if (const auto sound = standard->find("sound"); sound != standard->end() && sound->is_string())
        playNamedSound(sound->get<std::string>());
}

} // namespace push
