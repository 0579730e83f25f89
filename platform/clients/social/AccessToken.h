#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace social {

// A login of the player: the token that graph requests carry, when it stops being good and
// what it allows. The token is a secret: it is never logged.
struct AccessToken {
    std::string token;
    double expirationDate = 0.0; // seconds since the reference date; 0 for a token that does not expire
    std::vector<std::string> permissions;

    bool isExpired(double now) const { return expirationDate > 0.0 && now >= expirationDate; }
};

// The stored login: the data folder's "social-session.json", readable and writable by the
// user alone, written atomically. A file that holds no login, or a symbolic link in its place,
// is moved aside and counts as none; one without read permission counts as none (logged once);
// one that others may read has its permissions narrowed, through its open descriptor, before
// it is read.
inline constexpr const char* kStoredTokenFileName = "social-session.json";
std::filesystem::path storedTokenFile();
std::optional<AccessToken> loadStoredToken();
bool storeToken(const AccessToken& token);
void clearStoredToken();

} // namespace social
