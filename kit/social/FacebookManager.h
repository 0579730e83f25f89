#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clients/social/GraphError.h"
#include "platform/clients/social/GraphRequest.h"

namespace kit {

class FacebookFeedPost;

// The rest of the system's way to the social network: the publish permissions the application
// asks for at login, whether the player is logged in, logging out, returning URLs, and POSTs to
// the social graph ("me/feed" for feed posts). A failed request is logged, shown to the player
// when the client says so, and logs the player out, so the next post needs a fresh login
// through the menu's login button. The manager keeps no login state of its own: the social
// network client's active session holds it.
//
// One manager per process, made on first use of sharedFacebook and never released. Main thread
// only, except that sharedFacebook may be first called from any thread.
class FacebookManager : public std::enable_shared_from_this<FacebookManager> {
public:
    static std::shared_ptr<FacebookManager> sharedFacebook();
    // The application id of the social network client's active session.
    static std::string clientAppId();

    // Reads the permissions from the property list's "FacebookClientPermissions".
    FacebookManager();

    bool isLoggedIn() const;
    // Closes the active session and forgets its stored login.
    void logout();
    // Hands a returning URL (the end of a login) to the social network client; answers its answer.
    bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication);

    void publishToFeed(const FacebookFeedPost& post);
    void publishScore(const std::string& score);
    void postRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params);
    // Sends only while logged in, after a silent reopen from a stored login; otherwise the
    // request is dropped.
    void sendRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params,
                                  const std::string& httpMethod);
    void startRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params,
                                   const std::string& httpMethod);
    // An alert with the client's message for the player when the error is one to tell; answers
    // whether it was shown.
    bool showFacebookError(const social::GraphError& error);
    // A failure with clearToken logs out; anything else does nothing.
    void requestFinishedSuccessfully(bool success, bool suppressAlert, bool clearToken);
    // Asks the device's account store to renew its social-network account's credentials.
    void resyncSystemAccount();

    // The publish permissions to ask for at login; none when the property list names none.
    const std::vector<std::string>& permissions() const { return permissions_; }
    void setPermissions(std::vector<std::string> permissions) { permissions_ = std::move(permissions); }

private:
    std::vector<std::string> permissions_;
};

} // namespace kit
