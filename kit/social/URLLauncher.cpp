/*
 * Logs the parts of a URL, then routes it by its scheme to the social-network manager or to the
 * system. Parsing serves only the log and this choice; the receiver gets the URL text unchanged.
 */
#include "kit/social/URLLauncher.h"

#include <nlohmann/json.hpp>

#include "kit/social/FacebookManager.h"
#include "kit/social/URLParts.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

namespace kit::URLLauncher {

bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication)
{
    return openURL(url, sourceApplication, true);
}

bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication, bool)
{
    const URLParts parts = URLParts::parse(url);
    const nlohmann::json components = parts.pathComponents;
    // Only these parts are logged: a login's return carries its secrets in the fragment.
    fnd::logf("open scheme '%s' url '%s' with arguments: %s", parts.scheme.c_str(), parts.host.c_str(),
              components.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // The id may stand anywhere in the scheme: with id "123", "ab123" matches. An empty id has to
    // be ruled out first, since an empty text is found in every scheme and would draw all URLs
    // with one away from the system.
    const std::string id = FacebookManager::clientAppId();
    if (!parts.scheme.empty() && !id.empty() && parts.scheme.find(id) != std::string::npos)
        return FacebookManager::sharedFacebook()->openURL(url, sourceApplication);
    ui::Application::shared().openURL(url);
    return true;
}

void setupPushNotifications()
{
    ui::Application::shared().registerForRemoteNotificationTypes(ui::RemoteNotificationTypeBadge | ui::RemoteNotificationTypeSound |
                                                                 ui::RemoteNotificationTypeAlert);
}

} // namespace kit::URLLauncher
