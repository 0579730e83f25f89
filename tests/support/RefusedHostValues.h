#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A host setting value that every service refuses, and what makes it wrong.
struct RefusedHostValue {
    std::string what;
    std::string value;
};

// Values built on a working "HOST:PORT" (with its scheme in front where the service takes
// one): each would reach that server, or another, were it spliced into an address.
inline std::vector<RefusedHostValue> refusedHostValues(const std::string& working)
{
    return {
        {"a path and query", working + "/evil?x="},
        {"a path and fragment", working + "/#"},
        {"a fragment", working + "#top"},
        {"user info", working.substr(0, working.find("://") == std::string::npos ? 0 : working.find("://") + 3) +
                          "user@" + working.substr(working.find("://") == std::string::npos ? 0 : working.find("://") + 3)},
        {"a space", working + " x"},
        {"a newline", working + "\nX-Evil: 1"},
        {"100,000 characters", working + std::string(100000, '1')},
        {"a port of six digits", working + "0"},
        {"port zero", working.substr(0, working.rfind(':')) + ":0"},
        {"a port that is no number", working.substr(0, working.rfind(':')) + ":http"},
    };
}

} // namespace testsupport
