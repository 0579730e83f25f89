#pragma once

#include <string>
#include <string_view>

// String operations of the group "CheckSum".
namespace CheckSum {

// MD5 digest of the text as 32 lower-case hexadecimal digits; an empty text gives the digest
// of zero bytes. The input ends at the first zero byte.
std::string md5sum(std::string_view text);

} // namespace CheckSum
