/*
 * Splits a number of seconds into hours, minutes and remaining seconds and fills one of two
 * localized formats with them.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "util/CheckedFormat.h"
#include "util/Util.h"

namespace Util {

namespace {

constexpr std::string_view kTable = "Localizable";

// floor(value) as an int; beyond the int's range it is held at its ends, and no number is 0.
int wholeNumber(double value)
{
    if (std::isnan(value)) return 0;
    const double floored = std::floor(value);
    if (floored <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (floored >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

std::string tableFile()
{
    const auto path = fnd::Bundle::main().pathForResource(kTable, "json");
    return path ? path->string() : std::string(kTable) + " strings table";
}

} // namespace

std::string getTimeFormatString(double seconds)
{
    // 3725.5 gives h = 1, m = 2 and s = 5.5. Flooring rounds negative input down too, so for -1
    // the parts are -1, 59 and 59.
    const int h = wholeNumber(seconds / 3600.0);
    // The product is computed as a double, since 3600 times a large h would exceed an int.
    const int m = wholeNumber((seconds - 3600.0 * h) / 60.0);
    const double s = seconds - (3600.0 * h + 60.0 * m);

    // Not a number fails the comparison and takes "TimeFormat2".
    const std::string_view key = s > 9.999 ? "TimeFormat1" : "TimeFormat2";
    const std::string format = fnd::Bundle::main().localizedString(key, "", kTable);
    // The order must match the conversions in both formats.
    const CheckedFormat::Argument arguments[] = {h, m, s};
    try {
        return CheckedFormat::format(format, arguments);
    } catch (const std::invalid_argument& error) {
        throw fnd::ResourceError(tableFile(), "key \"" + std::string(key) + "\"", error.what());
    }
}

} // namespace Util
