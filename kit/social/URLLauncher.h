#pragma once

#include <optional>
#include <string>

namespace kit {

// The one road for URLs that come from outside (another application, a notification): a URL
// whose scheme carries the social network's application id goes to the social-network
// manager, every other one to the system. It also asks for push notifications.
// Main thread only.
namespace URLLauncher {

// openURL with the error message flag set.
bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication);
// The social network's return URLs answer what the social-network manager answers; any other
// URL is handed to the system and answers true, whatever the system did with it. The flag
// has no effect.
bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication, bool showErrorMessage);

// Asks the system for push notifications with badge, sound and alert.
void setupPushNotifications();

} // namespace URLLauncher

} // namespace kit
