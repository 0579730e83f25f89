#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kit {

// Keeps the push backend's record of this device (its current installation: device token and
// channels) in step with the push registration, and saves it in the background only when
// something changed. One manager per process, made on first use of `shared`. Main thread only.
class ParseManager {
public:
    static ParseManager& shared();

    // The application's entry: the same on the shared manager.
    static void processChannelSubscriptionRulesWithDeviceTokenData(const std::vector<std::uint8_t>& tokenData);
    // Sets the token (when given) and the two standard channels where they differ, then saves
    // when anything changed.
    void processChannelSubscriptionRulesWithDeviceTokenData(const std::vector<std::uint8_t>* tokenData);
    // Saves the installation when it holds a change and saving is allowed.
    void saveParseInstallationAsync();
    void updateParseInstallationWithObject(const nlohmann::json& value, const std::string& key);

    bool parseInstallationIsDirty() const { return dirty_.load(); }
    void setParseInstallationIsDirty(bool dirty) { dirty_.store(dirty); }
    bool saveToParseWhenDirty() const { return saveWhenDirty_.load(); }
    void setSaveToParseWhenDirty(bool save) { saveWhenDirty_.store(save); }

    // The token's bytes as lower-case hexadecimal digits, two per byte.
    static std::string deviceTokenText(const std::vector<std::uint8_t>& tokenData);
    // The empty channel and the lower-cased bundle name.
    static std::vector<std::string> standardChannels();

private:
    std::atomic<bool> dirty_{false};
    std::atomic<bool> saveWhenDirty_{true};
};

} // namespace kit
