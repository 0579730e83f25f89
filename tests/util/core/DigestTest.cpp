/*
 * Checks the MD5 and SHA-1 helpers against known digests written in lower-case hex, and fixes
 * their behaviour on empty text and embedded zero bytes. CheckSum and HashAddition agree on
 * ordinary text but part on empty text: the first gives the digest of no bytes, the second gives
 * none.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/CheckSum.h"
#include "util/HashAddition.h"

namespace {

using namespace std::string_literals;

struct DigestCase {
    std::string text;
    const char* md5;
    const char* sha1;
};

// RFC 1321 and FIPS 180 vectors, and UTF-8 texts beyond ASCII.
const DigestCase kDigestCases[] = {
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
     "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    {"\u00e9", "66ddcd97cfdeabb2f6fb8a999b4bc76f", "bf15be717ac1b080b4f1c456692825891ff5073d"},
    {"Gr\u00fc\u00dfe \U0001F600", "0a04968a90b7dd01f77c7f2f348a2f7e", "48d166d0f75bbcd4835353375ffca1a0fef6bff4"},
};

TEST(Digest, KnownVectorsInLowerCaseHex)
{
    for (const auto& c : kDigestCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckSum::md5sum(c.text), c.md5);
        // An optional equals a text only when it holds a value, so a result of none fails here as
        // well.
        EXPECT_EQ(HashAddition::stringFromMD5(c.text), c.md5);
        EXPECT_EQ(HashAddition::stringFromSHA1(c.text), c.sha1);
    }
}

TEST(Digest, EmptyTextGivesTheEmptyDigestOrNone)
{
    EXPECT_EQ(CheckSum::md5sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HashAddition::stringFromMD5(""), std::nullopt);
    EXPECT_EQ(HashAddition::stringFromSHA1(""), std::nullopt);
}

TEST(Digest, InputEndsAtTheFirstZeroByte)
{
    // The s suffix keeps the bytes after the zero; a plain literal would be cut there before the
    // helper saw it, and the test would prove nothing.
    EXPECT_EQ(CheckSum::md5sum("abc\0def"s), CheckSum::md5sum("abc"));
    EXPECT_EQ(HashAddition::stringFromSHA1("abc\0def"s), HashAddition::stringFromSHA1("abc"));
    // A text that starts with U+0000 is not empty, but nothing of it is digested.
    EXPECT_EQ(HashAddition::stringFromMD5("\0x"s), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
