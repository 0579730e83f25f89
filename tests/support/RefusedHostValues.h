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
    const auto schemeEnd = working.find("://");
    const std::string scheme = schemeEnd == std::string::npos ? "" : working.substr(0, schemeEnd + 3);
    const std::string hostAndPort = working.substr(scheme.size());
    const std::string host = hostAndPort.substr(0, hostAndPort.rfind(':'));
    return {
        {"a path and query", working + "/evil?x="},
        {"a path and fragment", working + "/#"},
        {"a fragment", working + "#top"},
        {"user info", scheme + "user@" + hostAndPort},
        {"a space", working + " x"},
        {"a newline", working + "\nX-Evil: 1"},
        {"100,000 characters", scheme + std::string(100000, 'a') + "." + hostAndPort},
        {"a port of six digits", working + "0"},
        {"port zero", scheme + host + ":0"},
        {"a port that is no number", scheme + host + ":http"},
    };
}

} // namespace testsupport
