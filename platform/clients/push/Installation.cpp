/*
 * Keeps this device's push record in memory, sends it to the backend and mirrors it in a file.
 * Setters change only fields_, and saveInBackground posts a copy of them. When the backend
 * accepts, the copy that was sent is written to the file together with the backend's id. The next
 * run's first call to currentInstallation reads that file back.
 */
#include "platform/clients/push/Installation.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/DataFolderFile.h"

namespace push {

namespace {

constexpr const char* kPath = "/1/installations";
constexpr const char* kDeviceType = "linux";

std::shared_ptr<Installation>& currentSlot()
{
    static std::shared_ptr<Installation> installation;
    return installation;
}

std::filesystem::path keptFile() { return fnd::dataDirectory() / Installation::kFileName; }

bool isBackendField(const std::string& key) { return key == "objectId" || key == "deviceType"; }

} // namespace

Installation::Installation() : fields_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Defined here because the header only forward-declares the JSON type, and destroying the
// unique_ptr needs the complete type.
Installation::~Installation() = default;

const std::shared_ptr<Installation>& Installation::currentInstallation()
{
    auto& installation = currentSlot();
    if (!installation) {
        installation = std::make_shared<Installation>();
        installation->load();
    }
    return installation;
}

void Installation::resetCurrentInstallation() { currentSlot().reset(); }

void Installation::load()
{
    const auto file = keptFile();
    const auto text = ui::readWholeFile(file);
    if (!text) return;
    nlohmann::json json;
    std::string problem = "it is not a kept installation";
    try {
        json = fnd::parseJson(*text);
    } catch (const fnd::JsonError& error) {
        // The parser's own message is passed on only for nesting that is too deep; other parse
        // errors use the general wording.
        if (error.tooDeep()) problem = error.what();
    }
    // The object test must come first, since value() throws on anything else. A missing "fields"
    // reads as null and is rejected, while a missing "objectId" reads as an empty string and is
    // accepted.
    if (!json.is_object() || !json.value("fields", nlohmann::json()).is_object() ||
        !json.value("objectId", nlohmann::json("")).is_string()) {
        ui::moveAside(file, problem);
        // The record stays as constructed, with no fields and no id, so the next save is sent
        // without an objectId.
        return;
    }
    *fields_ = json["fields"];
    objectId_ = json.value("objectId", "");
}

// Takes the fields as an argument instead of reading fields_, which may have changed since the
// request was sent.
void Installation::keep(const nlohmann::json& saved) const
{
    const nlohmann::json json = {{"objectId", objectId_}, {"fields", saved}};
    ui::writeFileAtomically(keptFile(), json.dump());
}

std::string Installation::deviceToken() const
{
    const auto it = fields_->find("deviceToken");
    return it != fields_->end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Installation::setDeviceToken(const std::string& token) { (*fields_)["deviceToken"] = token; }

std::vector<std::string> Installation::channels() const
{
    std::vector<std::string> names;
    const auto it = fields_->find("channels");
    if (it == fields_->end() || !it->is_array()) return names;
    for (const auto& channel : *it) {
        if (channel.is_string()) names.push_back(channel.get<std::string>());
    }
    return names;
}

void Installation::setChannels(const std::vector<std::string>& channels) { (*fields_)["channels"] = channels; }

void Installation::setObject(const nlohmann::json& value, const std::string& key)
{
    if (isBackendField(key)) {
        fnd::logf("The installation's field \"%s\" belongs to the push backend; not set", key.c_str());
        return;
    }
    if (value.is_null())
        fields_->erase(key);
    else
        (*fields_)[key] = value;
}

nlohmann::json Installation::objectForKey(const std::string& key) const
{
    const auto it = fields_->find(key);
    return it != fields_->end() ? *it : nlohmann::json();
}

void Installation::saveInBackground(SaveCompletion completion)
{
    nlohmann::json body = *fields_;
    // Set after the copy, so it replaces a "deviceType" that the kept file may have brought into
    // the fields.
    body["deviceType"] = kDeviceType;
    if (!objectId_.empty()) body["objectId"] = objectId_;
    // saved is copied when the request starts. If channels are ["a"] at that moment and become
    // ["b"] before the reply, the file gets ["a"] while memory keeps ["b"] for a later save.
    Backend::post(kPath, body, [self = shared_from_this(), saved = *fields_, completion = std::move(completion)](
                                   const nlohmann::json& reply, const std::optional<BackendError>& error) {
        if (!error) {
            // A reply without a text objectId leaves the earlier id in place; the id is updated
            // before keep so that the file holds the new one.
            if (reply.contains("objectId") && reply["objectId"].is_string()) self->objectId_ = reply["objectId"];
            self->keep(saved);
        }
        if (completion) completion(!error, error);
    });
}

std::string Installation::description() const
{
    nlohmann::json json = *fields_;
    if (!objectId_.empty()) json["objectId"] = objectId_;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace push
