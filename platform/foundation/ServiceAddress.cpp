#include "platform/foundation/ServiceAddress.h"

#include <cctype>

#include "platform/foundation/Settings.h"

namespace fnd {

namespace {

bool isHostAndPort(std::string_view text)
{
    const auto colon = text.find(':');
    const std::string_view host = text.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (const unsigned char c : host) {
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    }
    if (colon == std::string_view::npos) return true;
    const std::string_view port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (const unsigned char c : port) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}

} // namespace

ServiceAddress serviceAddress(std::string_view key)
{
    const std::string value = Settings::shared().string(key);
    if (value.empty()) return {{}, "the setting " + std::string(key) + " is empty, so the service is off"};
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (value.rfind(scheme, 0) == 0) {
            if (isHostAndPort(std::string_view(value).substr(scheme.size()))) return {value, {}};
            return {{}, "the setting " + std::string(key) + " names no host: '" + value + "'"};
        }
    }
    if (isHostAndPort(value)) return {"https://" + value, {}};
    return {{}, "the setting " + std::string(key) + " names no host: '" + value + "'"};
}

std::string percentEscaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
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
