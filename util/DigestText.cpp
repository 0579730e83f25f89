/*
 * Runs a text through libcrypto's init, update and final steps and writes the resulting bytes as
 * hexadecimal text.
 */
#include "util/DigestText.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace DigestText {

std::string hexDigest(Algorithm algorithm, std::string_view text)
{
    // The platform digests a C string: a zero byte ends the input.
    const std::string_view input = text.substr(0, text.find('\0'));
    const EVP_MD* md = algorithm == Algorithm::md5 ? EVP_md5() : EVP_sha1();

    // The deleter frees the context on the throwing path as well.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // `||` stops at the first failed step, so no step runs on a missing or uninitialised context.
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), input.data(), input.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        throw std::runtime_error("libcrypto could not compute a digest");
    }

    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x0A gives "0a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

} // namespace DigestText
