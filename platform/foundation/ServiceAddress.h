#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Where a service is reached: a scheme, a host and an optional port, as a host setting names
// them.
struct Origin {
    std::string scheme; // "http" or "https"
    std::string host;   // a host name, an IPv4 address or a bracketed IPv6 address, as written
    std::string port;   // 1 to 5 digits as written (1 to 65535); empty for the scheme's own

    // "HOST" or "HOST:PORT".
    std::string hostAndPort() const;
    // "SCHEME://HOST" or "SCHEME://HOST:PORT".
    std::string base() const;
};

// Whether a host setting may name its scheme ("http://HOST" or "https://HOST", a loopback
// server in tests) or always means the service's own scheme.
enum class SchemeRule { ServiceScheme, MayNameScheme };

// The value of a host setting read as an origin: none, with the reason in `why`, unless it is
// a host and an optional ":port" (with "http://" or "https://" in front where the rule allows
// it) and nothing else: no user name, path, query, fragment, blank or control character. A host
// name has at most 253 characters in labels of 1 to 63 letters, digits and inner hyphens; a
// name whose last label is numeric must be a dotted IPv4 address. Reads the text once, from the
// front; no regular expression.
std::optional<Origin> parseHostValue(std::string_view value, std::string_view defaultScheme, SchemeRule rule,
                                     std::string* why = nullptr);

// A host setting as every service reads it.
struct HostSetting {
    std::optional<Origin> origin; // none: the service is off or the value is refused
    // Why there is no origin: the setting is empty (the service is off) or the value is refused.
    std::string problem;

    bool isOn() const { return origin.has_value(); }
};

// Reads the host setting `key` (for example "web.host") with the service's default scheme
// ("http" or "https"). An empty value means the service is off and logs nothing; any other
// value that parseHostValue refuses is logged with the same line for every service, naming
// the key and the reason, never the value.
HostSetting readHostSetting(std::string_view key, std::string_view defaultScheme, SchemeRule rule);

// Where an outside service is reached, from its host setting.
struct ServiceAddress {
    // "https://HOST" for a host name with an optional ":port"; "http://HOST" or "https://HOST"
    // when the value names its scheme (a loopback server in tests). Empty when the service is
    // off or the setting cannot be used.
    std::string base;
    // Why `base` is empty: the setting is empty (the service is off) or is no host.
    std::string problem;

    bool isOn() const { return !base.empty(); }
};

// readHostSetting for the services that speak https unless the setting names http (the social
// network, the push backend).
ServiceAddress serviceAddress(std::string_view key);

// Text percent-escaped for a URL's query or a form body: everything but letters, digits and
// "-._~" becomes "%XX".
std::string percentEscaped(std::string_view text);

} // namespace fnd
