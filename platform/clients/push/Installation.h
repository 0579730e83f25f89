#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/clients/push/Backend.h"

namespace push {

// The push backend's record of this device: its device token, its channels and any further
// fields. The current installation is read, on first use, from what the last successful save
// kept in the data folder ("push-installation.json"); changes stay in memory until a save
// succeeds, so the next run compares against what the backend has. Main thread only.
class Installation : public std::enable_shared_from_this<Installation> {
public:
    static constexpr const char* kFileName = "push-installation.json";

    static const std::shared_ptr<Installation>& currentInstallation();
    // Forgets the current installation; the next use reads the data folder again (tests).
    static void resetCurrentInstallation();

    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Empty when none is set.
    std::string deviceToken() const;
    void setDeviceToken(const std::string& token);
    // Empty when none are set.
    std::vector<std::string> channels() const;
    void setChannels(const std::vector<std::string>& channels);
    // Any field by name; a null value removes it. "objectId" and "deviceType" are the
    // backend's own and are not set this way.
    void setObject(const nlohmann::json& value, const std::string& key);
    nlohmann::json objectForKey(const std::string& key) const;
    // The backend's id of this record, once a save has given one.
    const std::string& objectId() const { return objectId_; }

    // Sends the record to the backend (PUSH_BACKEND.md) and answers on the main thread:
    // success and no error, or failure and the error. The installation stays alive until then.
    using SaveCompletion = std::function<void(bool succeeded, const std::optional<BackendError>& error)>;
    void saveInBackground(SaveCompletion completion);

    // The record as JSON text, for the log (it holds no secret).
    std::string description() const;

private:
    void load();
    void keep(const nlohmann::json& saved) const;

    const std::unique_ptr<nlohmann::json> fields_; // a JSON object
    std::string objectId_;
};

} // namespace push
