#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the program's UTF-8 texts and UTF-16 units, for the operations that
// count and index a text in UTF-16 units as the platform's strings do.
namespace Utf16 {

// The UTF-16 units of a UTF-8 text; none when the bytes are not well-formed UTF-8 (truncated
// or overlong sequences, encoded surrogates, values above U+10FFFF).
std::optional<std::u16string> fromUtf8(std::string_view utf8);

// The same, with each ill-formed byte taken as U+FFFD, for operations that must not fail.
std::u16string fromUtf8Lossy(std::string_view utf8);

// The UTF-8 form of UTF-16 units. A surrogate without its partner (a text cut inside a pair)
// becomes U+FFFD, so the result is always well-formed UTF-8.
std::string toUtf8(std::u16string_view units);

// Whether the bytes are well-formed UTF-8 (the same test as `fromUtf8`).
bool isValidUtf8(std::string_view bytes);

} // namespace Utf16
