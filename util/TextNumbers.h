#pragma once

#include <string_view>

// Numbers read from the start of a text the way the platform's string class reads them.
namespace TextNumbers {

// `intValue`: leading white space, one optional sign, the leading decimal digits; 0 when
// there are none; clamped to the range of int.
int intValue(std::string_view text);

// `floatValue`: leading white space, then the leading decimal number (sign, digits, an
// optional fraction and exponent); 0 when there is none.
float floatValue(std::string_view text);

} // namespace TextNumbers
