/*
 * Cuts UTF-8 text by UTF-16 count, converting to units and back.
 */
#include "util/Utilities.h"

#include "util/Utf16.h"

namespace Utilities {

std::string substringToIndexTolerant(std::string_view text, std::int32_t count)
{
    const std::u16string units = Utf16::fromUtf8Lossy(text);
    // Compared as signed: converted to unsigned, a negative count would return the whole text.
    if (static_cast<std::int64_t>(units.size()) < count) return std::string(text);
    if (count < 0) return {};
    return Utf16::toUtf8(std::u16string_view(units).substr(0, static_cast<std::size_t>(count)));
}

} // namespace Utilities
