/*
 * Filters a text down to ASCII letters, digits and underscores, one UTF-16 unit at a time.
 */
#include "util/AlphaNumeric.h"

#include "util/Utf16.h"

namespace AlphaNumeric {

namespace {
// The POSIX locale's classification, independent of the process's locale.
bool isAsciiAlphaNumeric(signed char c)
{
    // Bytes of 128 and more arrive as negative values and fall outside all three ranges.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

std::string makeIntoAlphaNumeric(std::string_view text)
{
    std::string kept;
    for (const char16_t unit : Utf16::fromUtf8Lossy(text)) {
        // U+0120 has the low byte 0x20, a space, and so becomes "_" as well.
        const auto value = static_cast<signed char>(unit & 0xFF);
        if (isAsciiAlphaNumeric(value)) {
            kept += static_cast<char>(value);
        } else if (value == ' ') {
            kept += '_';
        }
    }
    return kept;
}

} // namespace AlphaNumeric
