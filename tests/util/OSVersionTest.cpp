/*
 * Checks the system version helpers and the parser that reads numbers from the start of a text.
 * The version tests put a text on the test device and ask each helper; the parser tests call
 * TextNumbers directly. Text that does not begin with a number reads as 0, so an unreadable
 * version is never 7 or higher.
 */
#include <gtest/gtest.h>

#include "tests/util/DeviceTestSupport.h"
#include "util/TextNumbers.h"

namespace {

struct VersionCase {
    const char* version;
    bool os4, os5, os6, os7, os7orHigher;
};

// isOS4 to isOS7 compare the beginning of the text, so a bare "7" fails isOS7 but passes
// isOS7orHigher, which reads a number. "10.0" shows why the number matters: as text it would sort
// before "7".
const VersionCase kVersionCases[] = {
    {"4.3", true, false, false, false, false},
    {"5.1.1", false, true, false, false, false},
    {"6.1.3", false, false, true, false, false},
    {"7.0.4", false, false, false, true, true},
    {"7", false, false, false, false, true},
    {"10.0", false, false, false, false, true},
    {"6.9", false, false, true, false, false},
    {"", false, false, false, false, false},
    {"beta", false, false, false, false, false},
};

class OSVersionTest : public utiltest::DeviceHelpersTest {};

TEST_F(OSVersionTest, PrefixTestsCompareTextAndTheLastOneTheNumber)
{
    for (const auto& c : kVersionCases) {
        SCOPED_TRACE(c.version);
        setVersion(c.version);
        EXPECT_EQ(Util::isOS4(), c.os4);
        EXPECT_EQ(Util::isOS5(), c.os5);
        EXPECT_EQ(Util::isOS6(), c.os6);
        EXPECT_EQ(Util::isOS7(), c.os7);
        EXPECT_EQ(Util::isOS7orHigher(), c.os7orHigher);
    }
}

TEST_F(OSVersionTest, WithoutAVersionTextNothingMatches)
{
    // No setVersion call is needed, since the base SetUp installs a device with an empty version
    // text.
    EXPECT_FALSE(Util::isOS6());
    EXPECT_FALSE(Util::isOS7orHigher());
}

TEST(TextNumbers, FloatValueReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        float value;
    };
    // Reading stops at the first character that does not fit: "7.0.4" gives 7.0, and "2e" gives 2
    // because no digits follow the e. "1e-99" is too small for a float and becomes 0.
    const Case cases[] = {{"7.0.4", 7.0f}, {"  6.1", 6.1f}, {"+8", 8.0f}, {"-2.5x", -2.5f}, {".5", 0.5f},
                          {"7.", 7.0f},    {"1e1", 10.0f},  {"2e", 2.0f},  {"x7", 0.0f},   {"", 0.0f},
                          {"-", 0.0f},     {".", 0.0f},     {"1e-99", 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TextNumbers::floatValue(c.text), c.value) << c.text;
    EXPECT_EQ(TextNumbers::floatValue("1e99"), HUGE_VALF);
    EXPECT_EQ(TextNumbers::floatValue("-1e99"), -HUGE_VALF);
    EXPECT_EQ(TextNumbers::floatValue("9" + std::string(400, '9')), HUGE_VALF);
}

TEST(TextNumbers, IntValueReadsTheLeadingDigits)
{
    struct Case {
        const char* text;
        int value;
    };
    // Only one sign is accepted, so "+-1" gives 0. Values outside the int range stop at INT_MAX or
    // INT_MIN instead of wrapping.
    const Case cases[] = {{"1", 1},     {"01", 1},   {" \t1", 1}, {"+1", 1},
                          {"1abc", 1},  {"-12", -12}, {"", 0},     {"x1", 0},
                          {"+-1", 0},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(TextNumbers::intValue(c.text), c.value) << c.text;
}

} // namespace
