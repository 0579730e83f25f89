// The platform's readers of JSON from the data folder (scheduled notifications, the stored and
// the pending login, the kept push installation), of service replies (social graph, push
// backend, ad server) and of layout files, on arbitrary text: each loads it or refuses it its
// own way (a file moved aside, a failed answer, an error naming the file); nothing else happens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/clients/ads/AdReply.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/push/BackendAnswer.h"
#include "platform/clients/push/Installation.h"
#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/GraphAnswer.h"
#include "platform/clients/social/GraphRequest.h"
#include "platform/clients/social/LoginDialog.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ResourceError.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LocalNotificationSchedule.h"
#include "tests/fuzz/FuzzClock.h"
#include "tests/fuzz/FuzzDataFolder.h"

namespace {

const fuzzsupport::DataFolder& folder()
{
    static const fuzzsupport::DataFolder made;
    return made;
}

// What the program logs of a value it loaded must be writable.
void logged(const nlohmann::json& value) { value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void readDataFiles(const std::string& text)
{
    const auto& dir = folder();

    const auto notifications = dir.write("notifications.json", text);
    ui::LocalNotificationSchedule schedule(notifications);
    for (const auto& n : schedule.takeDue(1e300)) logged(*n.userInfo);

    dir.write(social::kStoredTokenFileName, text);
    if (const auto token = social::loadStoredToken(); token && token->token.empty()) __builtin_trap();

    dir.write(social::login::kPendingFileName, text);
    social::login::read("fb1://authorize#access_token=T&state=S", "1", 0);

    dir.write(push::Installation::kFileName, text);
    push::Installation::resetCurrentInstallation();
    const auto& installation = push::Installation::currentInstallation();
    installation->deviceToken();
    installation->channels();
    push::Installation::resetCurrentInstallation();

    dir.empty();
}

void readReplies(const std::string& text)
{
    for (const long status : {200L, 400L}) {
        const auto graph = social::graphAnswerFromReply(status, text);
        if (graph.error.has_value() == graph.result.is_object()) __builtin_trap();
        logged(graph.result);
        const auto backend = push::backendAnswerFromReply(status, text);
        if (backend.error.has_value() == backend.reply.is_object()) __builtin_trap();
        logged(backend.reply);
    }
    const auto ad = ads::parseAdReply(200, text);
    if (const auto* content = std::get_if<ads::AdContent>(&ad); content && content->image.empty()) __builtin_trap();
}

void readLayout(const std::string& text)
{
    const auto file = folder().write("Fuzz.json", text);
    ui::Binder binder;
    try {
        ui::loadLayoutFile(file, binder);
    } catch (const fnd::ResourceError& error) {
        if (error.file() != file.string()) __builtin_trap();
    }
    folder().empty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::installStillClock();
    fnd::setLogSink([](const std::string&) {});
    fnd::setDataDirectory(folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    readDataFiles(text);
    readReplies(text);
    readLayout(text);
    return 0;
}
