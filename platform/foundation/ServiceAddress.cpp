/*
 * Turns the text of a host setting into a checked origin, or into a reason why there is none. The
 * text comes from Settings, goes through parseHostValue, which splits it into scheme, host and
 * port, and each piece is judged by a small checker that returns null when satisfied or a fixed
 * message when not. The first message ends the parse and travels up in the problem field, so
 * callers test the result instead of catching exceptions. The pieces are kept as text and joined
 * again when a base address is needed. Percent-escaping stands apart from this path.
 */
#include "platform/foundation/ServiceAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

namespace fnd {

namespace {

constexpr std::size_t kLongestHostName = 253;
constexpr std::size_t kLongestLabel = 63;
constexpr std::size_t kLongestPort = 5;
constexpr long kHighestPort = 65535;
// "https://", the longest name or a bracketed IPv6 address, ":" and five digits.
constexpr std::size_t kLongestValue = 8 + kLongestHostName + 1 + kLongestPort;
constexpr std::size_t kLongestIPv6 = 45; // INET6_ADDRSTRLEN less its terminating zero

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }

std::string lowered(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A dotted IPv4 address: four numbers 0 to 255 without leading zeros (a resolver may read
// "010" as octal).
bool isIPv4(std::string_view text)
{
    int parts = 0;
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (!isDigits(part) || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return false;
        // At most three digits reach stoi, so it can neither throw nor overflow. "256" stops here,
        // while "1.2.3" passes every part and fails the count at the end.
        if (std::stoi(std::string(part)) > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts == 4;
}

// Labels of 1 to 63 letters, digits and inner hyphens, joined by dots, at most 253 characters
// (a final dot allowed); a numeric last label makes it an IPv4 address.
const char* hostNameProblem(std::string_view host)
{
    // Measured before the final dot is dropped, so that dot counts towards the 253.
    if (host.size() > kLongestHostName) return "the host name is longer than 253 characters";
    std::string_view name = host;
    // Only one dot goes: "example.com." is read as "example.com", but "example.com.." still ends
    // in an empty label and is refused.
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    if (name.empty()) return "it names no host";
    std::string_view lastLabel;
    for (std::string_view rest = name;;) {
        const auto dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        if (label.empty() || label.size() > kLongestLabel) return "a label of the host name is empty or longer than 63 characters";
        if (!std::all_of(label.begin(), label.end(), [](char c) { return isLetterOrDigit(c) || c == '-'; }))
            return "the host name holds a character other than letters, digits, hyphens and dots";
        if (label.front() == '-' || label.back() == '-') return "a label of the host name begins or ends with a hyphen";
        lastLabel = label;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (isDigits(lastLabel) && !isIPv4(name)) return "the numeric host is no IPv4 address";
    return nullptr;
}

const char* bracketedAddressProblem(std::string_view host)
{
    // The caller has already seen the opening bracket. Three characters are the least that leave
    // something inside, so "[]" is refused here.
    if (host.size() < 3 || host.back() != ']') return "the bracketed host is no IPv6 address";
    const std::string_view inner = host.substr(1, host.size() - 2);
    if (inner.size() > kLongestIPv6) return "the bracketed host is no IPv6 address";
    unsigned char address[16];
    if (inet_pton(AF_INET6, std::string(inner).c_str(), address) != 1) return "the bracketed host is no IPv6 address";
    return nullptr;
}

const char* portProblem(std::string_view port)
{
    // The length check comes first so that stol cannot overflow. Leading zeros pass: "00080"
    // counts as 80, and the caller keeps the text as written.
    if (!isDigits(port) || port.size() > kLongestPort) return "the port is not 1 to 5 digits";
    const long number = std::stol(std::string(port));
    if (number < 1 || number > kHighestPort) return "the port is not between 1 and 65535";
    return nullptr;
}

} // namespace

std::string Origin::hostAndPort() const { return port.empty() ? host : host + ":" + port; }

std::string Origin::base() const { return scheme + "://" + hostAndPort(); }

std::optional<Origin> parseHostValue(std::string_view value, std::string_view defaultScheme, SchemeRule rule,
                                     std::string* why)
{
    const auto refuse = [why](const char* reason) -> std::optional<Origin> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (value.empty()) return refuse("it is empty");
    if (value.size() > kLongestValue) return refuse("it is longer than any host name with a port");
    // This runs before the split, so the later checkers see only printable ASCII. In particular,
    // no zero byte can cut short the C string handed to inet_pton.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F) return refuse("it holds a blank or a control character");
        if (byte >= 0x80) return refuse("it holds a character outside ASCII");
    }

    Origin origin;
    origin.scheme = std::string(defaultScheme);
    std::string_view rest = value;
    // The scheme has to come off before the search for "/" below, which would otherwise refuse the
    // slashes of "://".
    if (const auto end = rest.find("://"); end != std::string_view::npos) {
        if (rule != SchemeRule::MayNameScheme) return refuse("it names a scheme, which this service does not take");
        origin.scheme = lowered(rest.substr(0, end));
        if (origin.scheme != "http" && origin.scheme != "https") return refuse("its scheme is not http or https");
        rest.remove_prefix(end + 3);
    }
    if (rest.find('@') != std::string_view::npos) return refuse("it holds a user name");
    if (rest.find_first_of("/?#\\") != std::string_view::npos) return refuse("it holds a path, a query or a fragment");

    std::string_view host;
    std::string_view afterHost;
    // A bracketed address holds colons of its own, so the host ends at the bracket and not at the
    // first colon. With no closing bracket the whole rest is taken as host, and the checker
    // refuses it.
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        host = rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1);
        afterHost = rest.substr(host.size());
        if (const char* problem = bracketedAddressProblem(host)) return refuse(problem);
    } else {
        // The first colon ends the host. An unbracketed "::1" therefore has an empty host and is
        // refused, and "a:1:2" fails on its port "1:2".
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        afterHost = rest.substr(host.size());
        if (const char* problem = hostNameProblem(host)) return refuse(problem);
    }
    origin.host = std::string(host);
    if (!afterHost.empty()) {
        // Only a bracketed host can fail here, as in "[::1]x"; a plain host is followed by a colon
        // or by nothing. A lone colon at the end goes on to the port check, which refuses an empty
        // port.
        if (afterHost.front() != ':') return refuse("the host is followed by something other than a port");
        afterHost.remove_prefix(1);
        if (const char* problem = portProblem(afterHost)) return refuse(problem);
        origin.port = std::string(afterHost);
    }
    return origin;
}

// A missing key reads as empty text, so it too means that the service is off.
HostSetting readHostSetting(std::string_view key, std::string_view defaultScheme, SchemeRule rule)
{
    const std::string value = Settings::shared().string(key);
    if (value.empty()) return {std::nullopt, "the setting " + std::string(key) + " is empty, so the service is off"};
    std::string why;
    auto origin = parseHostValue(value, defaultScheme, rule, &why);
    if (origin) return {std::move(origin), {}};
    std::string problem = "the setting " + std::string(key) + " is refused (only a host and an optional port are read): " + why;
    // A string_view need not end in a zero byte, so the key is passed with its length.
    logf("The setting %.*s is refused (only a host and an optional port are read): %s", static_cast<int>(key.size()),
         key.data(), why.c_str());
    return {std::nullopt, std::move(problem)};
}

// Flattens the origin to one string; `base` stays empty exactly when there is no origin, which is
// what isOn relies on.
ServiceAddress serviceAddress(std::string_view key)
{
    const HostSetting setting = readHostSetting(key, "https", SchemeRule::MayNameScheme);
    if (!setting.origin) return {{}, setting.problem};
    return {setting.origin->base(), {}};
}

std::string percentEscaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes are taken as unsigned so that the shift gives an index from 0 to 15. Multi-byte
    // characters are escaped byte by byte: 0xC3 0xA9 becomes "%C3%A9", and a space becomes "%20".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

} // namespace fnd
