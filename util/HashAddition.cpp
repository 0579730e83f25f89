/*
 * Puts an empty-text check in front of the shared digest routine; a text that begins with a zero
 * byte still gets a digest.
 */
#include "util/HashAddition.h"

#include "util/DigestText.h"

namespace HashAddition {

std::optional<std::string> stringFromMD5(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    return DigestText::hexDigest(DigestText::Algorithm::md5, text);
}

std::optional<std::string> stringFromSHA1(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    return DigestText::hexDigest(DigestText::Algorithm::sha1, text);
}

} // namespace HashAddition
