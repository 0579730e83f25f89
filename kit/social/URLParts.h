#pragma once

#include <string>
#include <vector>

namespace kit {

// The parts of a URL text that the URL launcher looks at: its scheme (empty when it has none),
// host (without user name and port; empty when none) and path components ("/" first for a
// path that starts with one, then each non-empty segment).
struct URLParts {
    std::string scheme;
    std::string host;
    std::vector<std::string> pathComponents;

    static URLParts parse(const std::string& url);
};

} // namespace kit
