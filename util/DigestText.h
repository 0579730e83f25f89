#pragma once

#include <string>
#include <string_view>

// Shared by the digest groups: the lower-case hexadecimal text ("%02x" per byte) of a digest
// of the text's UTF-8 bytes up to, not including, the first zero byte.
namespace DigestText {

enum class Algorithm { md5, sha1 };

std::string hexDigest(Algorithm algorithm, std::string_view text);

} // namespace DigestText
