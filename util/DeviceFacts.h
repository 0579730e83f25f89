#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Util {

// What the device helpers ask of the current device. The device layer installs its answers
// at start (and tests their own); until then the version text is empty and the device offers
// no vendor identifier.
struct DeviceFacts {
    // The OS version text, such as "6.1.3". Not set: the empty text.
    std::function<std::string()> systemVersion;
    // The vendor identifier, in the platform's form (36 characters, groups of 8-4-4-4-12
    // hexadecimal digits). Not set: the device does not offer one. Set but answering none:
    // the device offers the operation but has no identifier to give.
    std::function<std::optional<std::string>()> identifierForVendor;
};

void setDeviceFacts(DeviceFacts facts);
const DeviceFacts& deviceFacts();

} // namespace Util
