#pragma once

#include <optional>
#include <string>
#include <string_view>

// String operations of the group "HashAddition". Both give none for an empty text.
namespace HashAddition {

// MD5 digest text, 32 lower-case hexadecimal digits (the same as CheckSum::md5sum).
std::optional<std::string> stringFromMD5(std::string_view text);

// SHA-1 digest text, 40 lower-case hexadecimal digits.
std::optional<std::string> stringFromSHA1(std::string_view text);

} // namespace HashAddition
