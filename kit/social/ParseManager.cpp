/*
 * Brings the token and channels of the installation record up to date and saves it in the
 * background when something differed. Changes set a shared dirty flag, and the save step clears it
 * as it starts the save, so registering again with the same token and channels asks for no new
 * save. A value set through updateParseInstallationWithObject only marks the record and waits for
 * a later save call.
 */
#include "kit/social/ParseManager.h"

#include <algorithm>
#include <cctype>

#include "platform/clients/push/Installation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/DataFolderFile.h"

namespace kit {

ParseManager& ParseManager::shared()
{
    static ParseManager manager;
    return manager;
}

void ParseManager::processChannelSubscriptionRulesWithDeviceTokenData(const std::vector<std::uint8_t>& tokenData)
{
    shared().processChannelSubscriptionRulesWithDeviceTokenData(&tokenData);
}

std::string ParseManager::deviceTokenText(const std::vector<std::uint8_t>& tokenData) { return ui::hexText(tokenData); }

std::vector<std::string> ParseManager::standardChannels()
{
    std::string name = fnd::Bundle::main().bundleName();
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {"", name};
}

void ParseManager::processChannelSubscriptionRulesWithDeviceTokenData(const std::vector<std::uint8_t>* tokenData)
{
    const auto& installation = push::Installation::currentInstallation();
    // Without a token the stored one stays as it is, and the channels are still checked.
    if (tokenData) {
        const std::string token = deviceTokenText(*tokenData);
        if (installation->deviceToken() != token) {
            installation->setDeviceToken(token);
            setParseInstallationIsDirty(true);
        }
    }
    const auto wanted = standardChannels();
    const auto channels = installation->channels();
    const bool hasAppChannel = std::find(channels.begin(), channels.end(), wanted[1]) != channels.end();
    // The list is kept when it holds the lower-cased bundle name and has two entries, in whatever
    // order; a third channel causes the whole list to be replaced.
    if (!hasAppChannel || channels.size() != wanted.size()) {
        installation->setChannels(wanted);
        setParseInstallationIsDirty(true);
    }
    saveParseInstallationAsync();
}

void ParseManager::saveParseInstallationAsync()
{
    // While saving is switched off the dirty flag stays set, so a later call can still save the
    // change.
    if (!saveToParseWhenDirty()) return;
    if (!parseInstallationIsDirty()) {
        fnd::log("No save is necessary on Parse installation object.");
        return;
    }
    // Cleared before the save starts, so a change made while it is under way marks the record
    // again.
    setParseInstallationIsDirty(false);
    const auto installation = push::Installation::currentInstallation();
    installation->saveInBackground([installation](bool succeeded, const std::optional<push::BackendError>& error) {
        // An error counts as a failure even when the success flag is set.
        if (succeeded && !error)
            fnd::logf("Saved the Parse installation object: %s", installation->description().c_str());
        else
            fnd::logf("Could not save the Parse installation object (%s): %s", error ? error->message.c_str() : "no error given",
                      installation->description().c_str());
    });
}

void ParseManager::updateParseInstallationWithObject(const nlohmann::json& value, const std::string& key)
{
    push::Installation::currentInstallation()->setObject(value, key);
    setParseInstallationIsDirty(true);
}

} // namespace kit
