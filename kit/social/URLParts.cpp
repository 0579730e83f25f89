/*
 * Splits a URL text from left to right, each step removing what it recognised from a view of the
 * rest. Nothing is decoded or rejected: a part that is not found stays empty.
 */
#include "kit/social/URLParts.h"

#include <cctype>
#include <string_view>

namespace kit {

namespace {

// A scheme is a letter followed by letters, digits, "+", "-" and ".", ended by ":".
std::size_t schemeLength(std::string_view url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url.front()))) return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

} // namespace

URLParts URLParts::parse(const std::string& url)
{
    URLParts parts;
    std::string_view rest(url);
    // The query and fragment go first, so a "/", ":" or "@" inside them cannot be taken for part
    // of the host or path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (const auto length = schemeLength(rest); length > 0) {
        parts.scheme = std::string(rest.substr(0, length));
        rest.remove_prefix(length + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // The last "@" ends the user name and password: "u:p@h:80" becomes "h:80", and the port
        // cut below leaves "h".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (!authority.empty() && authority.front() == '[') {
            // A bracketed address holds colons of its own, so it is cut at the bracket: "[::1]:80"
            // gives "[::1]". Without a closing bracket, npos + 1 is 0 and the host is empty.
            authority = authority.substr(0, authority.find(']') + 1);
        } else {
            authority = authority.substr(0, authority.find(':'));
        }
        parts.host = std::string(authority);
    }
    if (!rest.empty() && rest.front() == '/') parts.pathComponents.emplace_back("/");
    // Empty segments are dropped, so "/a//b/" gives "/", "a", "b".
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (!segment.empty()) parts.pathComponents.emplace_back(segment);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return parts;
}

} // namespace kit
