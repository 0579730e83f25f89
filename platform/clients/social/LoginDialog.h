#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clients/social/AccessToken.h"

namespace social {

// Who may see what the application posts for the player.
enum class DefaultAudience { OnlyMe, Friends, Everyone };
const char* audienceName(DefaultAudience audience); // "only_me", "friends", "everyone"

// The login of the player in the social network's own page (SOCIAL_GRAPH.md): the page opens in
// the browser and comes back to the application as a URL of the scheme "fb" + application id.
// A fresh random state goes with every login and is kept in the data folder until the return,
// so a returning URL that this application did not ask for is refused.
namespace login {

inline constexpr const char* kPendingFileName = "social-login.json";

// The return scheme of an application id: "fb" followed by the id.
std::string returnScheme(const std::string& appID);

// The login page's address for the settings' host, or empty (after a log line) when the social
// network is off.
std::string dialogURL(const std::string& appID, const std::vector<std::string>& permissions,
                      DefaultAudience audience, const std::string& state);

// Keeps a new pending login (state and asked permissions) and opens its page in the browser.
// Answers whether the page was opened.
bool start(const std::string& appID, const std::vector<std::string>& permissions, DefaultAudience audience);

// What a URL handed to the application says about a login.
struct Return {
    enum class Kind {
        NotALogin, // not this application's login return, or one it did not ask for
        Refused,   // the player cancelled or the network refused: `error` says why
        Granted,   // `token` is the new login
    };
    Kind kind = Kind::NotALogin;
    AccessToken token;
    std::string error;
};

// Reads a returning URL against the pending login, which it uses up when it matches. `now` is
// the wall time (seconds since the reference date) that an "expires_in" counts from.
Return read(const std::string& url, const std::string& appID, double now);

} // namespace login

} // namespace social
