/*
 * Checks how getTimeFormatString turns a duration into text using two format strings, TimeFormat1
 * and TimeFormat2, from the string table. useFormats writes such a table into a temporary
 * directory and registers it with the main bundle. That bundle is shared by the whole process, so
 * the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "tests/support/TempDir.h"
#include "util/Util.h"

namespace {

class TimeTextTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Bundle::main().reset(); }
    void TearDown() override { fnd::Bundle::main().reset(); }

    void useFormats(const std::string& first, const std::string& second)
    {
        // The formats go into the JSON unescaped, so they must not contain quotes or backslashes.
        dir.write("strings/en/Localizable.json",
                  "{\"TimeFormat1\": \"" + first + "\", \"TimeFormat2\": \"" + second + "\"}");
        fnd::Bundle::main().addResourceDirectory(dir.path());
    }

    testsupport::TempDir dir;
};

TEST_F(TimeTextTest, SplitsIntoHoursMinutesSecondsAndChoosesTheFormatAbove9_999)
{
    useFormats("one %d %d %.4f", "two %d %d %.4f");
    struct Case {
        double seconds;
        const char* text;
    };
    // The seconds left after hours and minutes choose the format, not the whole duration: 3725.5
    // is 1 h, 2 min and 5.5 s, so it takes the second. Hours round down, so -5 becomes -1 h, 59
    // min and 55 s.
    const Case cases[] = {
        {3725.5, "two 1 2 5.5000"},     {59.9995, "one 0 0 59.9995"}, {9.9995, "one 0 0 9.9995"},
        {9.999, "two 0 0 9.9990"},      {10.0, "one 0 0 10.0000"},   {0.0, "two 0 0 0.0000"},
        {3600.0, "two 1 0 0.0000"},     {7199.25, "one 1 59 59.2500"}, {-5.0, "one -1 59 55.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::getTimeFormatString(c.seconds), c.text) << c.seconds;
}

TEST_F(TimeTextTest, ExtremeDurationsDoNotFail)
{
    useFormats("%d %d", "%d %d");
    // NaN counts as zero, and values too large for an int stop at its maximum.
    EXPECT_EQ(Util::getTimeFormatString(std::nan("")), "0 0");
    const std::string huge = Util::getTimeFormatString(1e300);
    EXPECT_EQ(huge, std::to_string(std::numeric_limits<int>::max()) + " " + std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(TimeTextTest, ShippedFormatsPadTheSeconds)
{
    const char* resources = std::getenv("TAVRO_RESOURCES");
    fnd::Bundle::main().addResourceDirectory(resources ? resources : TAVRO_SOURCE_DIR "/resources");
    EXPECT_EQ(Util::getTimeFormatString(3725.5), "1:02:05.500");
    // The 15.25 s left here use TimeFormat1, while the 5.5 s above use TimeFormat2, so both
    // shipped formats are covered.
    EXPECT_EQ(Util::getTimeFormatString(75.25), "0:01:15.250");
}

TEST_F(TimeTextTest, MissingFormatGivesTheEmptyText)
{
    EXPECT_EQ(Util::getTimeFormatString(12.0), "");
}

TEST_F(TimeTextTest, AcceptsFormatsThatFitTheirValues)
{
    useFormats("%%%+05d:%-3d|%.2e", "%i h");
    // 3735.5 leaves 15.5 s and takes the first format; the second shows that a format may leave
    // out trailing values.
    EXPECT_EQ(Util::getTimeFormatString(3725.5 + 10.0), "%+0001:2  |1.55e+01");
    EXPECT_EQ(Util::getTimeFormatString(3725.5), "1 h");
}

TEST_F(TimeTextTest, AFormatThatDoesNotFitIsAResourceErrorNamingTableAndKey)
{
    const char* broken[] = {"%s", "%d %d %d", "%d %d %f %f", "%ld", "%*d", "%n", "%", "%123d", "%f", "%d %.100f"};
    for (const char* format : broken) {
        SCOPED_TRACE(format);
        // Drops the previous pass's registration before the next format is written to the same
        // directory.
        fnd::Bundle::main().reset();
        useFormats(format, format);
        try {
            // 12 s is above 9.999, which is why the error must name TimeFormat1.
            Util::getTimeFormatString(12.0);
            ADD_FAILURE() << "accepted";
        } catch (const fnd::ResourceError& error) {
            EXPECT_NE(error.file().find("Localizable.json"), std::string::npos) << error.what();
            EXPECT_EQ(error.where(), "key \"TimeFormat1\"");
        }
    }
}

} // namespace
