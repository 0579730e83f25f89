/*
 * Returns a text's MD5 digest in hexadecimal, computed by DigestText.
 */
#include "util/CheckSum.h"

#include "util/DigestText.h"

namespace CheckSum {

std::string md5sum(std::string_view text) { return DigestText::hexDigest(DigestText::Algorithm::md5, text); }

} // namespace CheckSum
