/*
 * Builds the store link for an app id, choosing the link form by system version and taking the
 * host from a setting.
 */
#include "platform/foundation/ServiceAddress.h"
#include "util/Util.h"

namespace Util {

namespace {
// Unreserved characters pass; everything else is written as %XX.
std::string escapedId(std::string_view id)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : id) {
        // Unsigned, because a negative char would give a negative index below.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= 'a' && byte <= 'z') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // A space becomes "%20"; a two-byte UTF-8 character becomes two such groups.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}
} // namespace

std::string getAppStoreLink(std::string_view storeId)
{
    const auto setting = fnd::readHostSetting("store.host", "http", fnd::SchemeRule::ServiceScheme);
    const std::string host = setting.origin ? setting.origin->hostAndPort() : std::string();
    // Escaping keeps characters such as "&" or "/" in the id from altering the link's structure.
    const std::string id = escapedId(storeId);
    if (isOS7orHigher()) return "itms-apps://" + host + "/app/id" + id;
    return "http://" + host + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + id + "&mt=8";
}

} // namespace Util
