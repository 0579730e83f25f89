/*
 * Keeps one process-wide set of device answers, empty until installed and replaced as a whole.
 */
#include "util/DeviceFacts.h"

namespace Util {

namespace {
DeviceFacts& installed()
{
    static DeviceFacts facts;
    return facts;
}
} // namespace

void setDeviceFacts(DeviceFacts facts) { installed() = std::move(facts); }

const DeviceFacts& deviceFacts() { return installed(); }

} // namespace Util
