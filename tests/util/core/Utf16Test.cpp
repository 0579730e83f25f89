/*
 * Checks the conversions between UTF-8 and UTF-16, both the strict one, which gives no result for
 * ill-formed bytes, and the lenient ones, which put U+FFFD in their place.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/Utf16.h"

namespace {

using namespace std::string_literals;

TEST(Utf16, RoundTripsEveryPlane)
{
    // The s suffix keeps the text beyond the embedded NUL, which a plain literal would cut off.
    const std::string text = "a\u00e9\u4e2d\U0001F600\U0010FFFF\0z"s;
    const auto units = Utf16::fromUtf8(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(*units, u"a\u00e9\u4e2d\U0001F600\U0010FFFF\0z"s);
    EXPECT_EQ(Utf16::toUtf8(*units), text);
}

TEST(Utf16, RejectsIllFormedBytes)
{
    const std::string broken[] = {
        "\x80",             // lone continuation byte
        "\xc3",             // truncated sequence
        "\xc0\xaf",         // overlong "/"
        "\xe0\x80\xaf",     // overlong, three bytes
        "\xed\xa0\x80",     // encoded surrogate U+D800
        "\xf4\x90\x80\x80", // above U+10FFFF
        "\xff",
        "ok\xe2\x82",       // truncated at the end
    };
    for (const auto& bytes : broken) {
        EXPECT_FALSE(Utf16::fromUtf8(bytes)) << testing::PrintToString(bytes);
        EXPECT_FALSE(Utf16::isValidUtf8(bytes)) << testing::PrintToString(bytes);
    }
    // The literal is split because "\xffb" would be read as a single hex escape.
    EXPECT_EQ(Utf16::fromUtf8Lossy("a\xff" "b\xc3"), u"a\uFFFDb\uFFFD");
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf16::toUtf8(u"a\xD83D"), "a\uFFFD");
    EXPECT_EQ(Utf16::toUtf8(u"\xDE00z"), "\uFFFDz");
    // A pair in the wrong order counts as two lone halves, so it gives two replacements.
    EXPECT_EQ(Utf16::toUtf8(u"\xDE00\xD83D"), "\uFFFD\uFFFD");
}

} // namespace
