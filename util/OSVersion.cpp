/*
 * Answers version questions from the device's version text, read anew on each call.
 */
#include "platform/ui/Device.h"
#include "util/TextNumbers.h"
#include "util/Util.h"

namespace Util {

namespace {
std::string systemVersion() { return ui::Device::current().systemVersion(); }

bool versionBeginsWith(std::string_view prefix) { return systemVersion().starts_with(prefix); }
} // namespace

// The dot keeps a version such as "40.1" out.
bool isOS4() { return versionBeginsWith("4."); }
bool isOS5() { return versionBeginsWith("5."); }
bool isOS6() { return versionBeginsWith("6."); }
bool isOS7() { return versionBeginsWith("7."); }
// "10.3.1" is read as 10.3, so it counts as higher.
bool isOS7orHigher() { return TextNumbers::floatValue(systemVersion()) >= 7.0f; }

} // namespace Util
