#pragma once

#include <string>
#include <string_view>

namespace fnd {

// Where an outside service is reached, from its host setting.
struct ServiceAddress {
    // "https://HOST" for a host name with an optional ":port"; the value itself when it names
    // its scheme, "http://HOST" or "https://HOST" (a loopback server in tests). Empty when the
    // service is off or the setting cannot be used.
    std::string base;
    // Why `base` is empty: the setting is empty (the service is off) or is no host.
    std::string problem;

    bool isOn() const { return !base.empty(); }
};

// Reads the host setting `key` (for example "social.host"). A value with a path, a user name,
// a query or blanks is refused, so a setting can name a host and nothing more.
ServiceAddress serviceAddress(std::string_view key);

// Text percent-escaped for a URL's query or a form body: everything but letters, digits and
// "-._~" becomes "%XX".
std::string percentEscaped(std::string_view text);

} // namespace fnd
