#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/LoginDialog.h"

namespace social {

class Session;

// Told whenever a session opens or closes.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void sessionStateChanged(Session& session) = 0;
};

// The player's login to the social network. The active session is made on first use with the
// application id of the property list ("FacebookAppID"); it is open while it holds a login,
// which it keeps stored (AccessToken.h) so that a later run can open again without the player.
// Main thread only.
class Session {
public:
    static const std::shared_ptr<Session>& activeSession();
    // Forgets the active session; the next use makes a new one (a new data folder, tests).
    static void resetActiveSession();

    explicit Session(std::string appID);

    const std::string& appID() const { return appID_; }
    bool isOpen() const { return token_.has_value(); }
    // The login while the session is open. Its token is a secret: never log it.
    const std::optional<AccessToken>& accessToken() const { return token_; }

    // Opens without any login page: at once when a good login is stored, otherwise the session
    // stays closed (an expired login is forgotten). Answers whether the session is open.
    bool openWithoutLoginUI();
    // Sends the player to the login page, asking for these permissions; the session opens when
    // the page hands back its URL (handleOpenURL). Answers whether the page was opened.
    bool openWithLogin(const std::vector<std::string>& permissions, DefaultAudience audience);
    // Closes the session; the stored login stays for the next run.
    void close();
    // Closes the session and forgets the stored login.
    void closeAndClearTokenInformation();

    // A URL handed to the application: the end of a login that this session started opens the
    // session (or, refused, leaves it closed). Answers whether the URL was such a return.
    bool handleOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication);

    void addObserver(std::weak_ptr<SessionObserver> observer);

private:
    void setToken(std::optional<AccessToken> token);

    std::string appID_;
    std::optional<AccessToken> token_;
    std::vector<std::weak_ptr<SessionObserver>> observers_;
};

} // namespace social
