/*
 * Checks what happens before the app starts: argument lists go through parseCommandLine, which
 * gives back an options value or throws a UsageError, ISO-8601 texts go through parseIsoDateTime,
 * and parsed options go on into launchOptionsFrom. Good input is checked by the resulting fields,
 * bad input mostly by a telling piece of the message, so the wording around that piece is free to
 * change. The time zone test alone alters the process environment, and it puts the zone back at
 * its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/IsoTime.h"
#include "app/Launcher.h"
#include "platform/foundation/BoundedJson.h"
#include "tests/support/DeepJson.h"

namespace {

using app::parseCommandLine;
using app::UsageError;

TEST(CommandLineTest, ReadsEveryOptionInBothForms)
{
    // --settings and --setting are each given twice, once per form, to show that repeats are
    // collected in order instead of the last one winning.
    const auto options = parseCommandLine({"--drive", "--device", "tablet", "--os=7.0.4", "--data-dir", "/tmp/d",
                                           "--now", "2001-01-02T00:00:00Z", "--settings", "a.json", "--settings=b.json",
                                           "--setting", "push.enabled=false", "--setting=web.host=http://127.0.0.1:1",
                                           "--open-url", "fb0://x", "--launch-push", R"({"aps":{"alert":"Hi"}})",
                                           "--launch-local", R"({"interval":3,"alert":"Play"})", "--renderer", "accelerated"});
    EXPECT_TRUE(options.drive);
    EXPECT_TRUE(options.acceleratedRenderer);
    EXPECT_EQ(options.device, "tablet");
    EXPECT_EQ(options.osVersion, "7.0.4");
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/d"));
    // Times count from 2001-01-01 00:00:00 UTC, so one day later is 24 * 3600 = 86400.
    EXPECT_EQ(options.now, 86400.0);
    EXPECT_EQ(options.settingsFiles, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(options.settingAssignments, (std::vector<std::string>{"push.enabled=false", "web.host=http://127.0.0.1:1"}));
    EXPECT_EQ(options.openURL, "fb0://x");
    EXPECT_EQ(fnd::parseJson(*options.launchPush), (nlohmann::json{{"aps", {{"alert", "Hi"}}}}));
    EXPECT_EQ(fnd::parseJson(*options.launchLocal)["interval"], 3);

    const auto defaults = parseCommandLine({});
    EXPECT_FALSE(defaults.drive);
    EXPECT_EQ(defaults.device, "tall");
    EXPECT_FALSE(defaults.acceleratedRenderer) << "software rendering unless asked";
    EXPECT_EQ(defaults.osVersion, "6.1");
    EXPECT_FALSE(defaults.now);
}

TEST(CommandLineTest, BadCommandLinesSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
    };
    // 1e999 is well-formed but beyond the range of a double, and is refused rather than read as
    // infinity. "=x" has its '=' but an empty key, and --os shows that an empty value does not
    // count as one.
    const std::vector<Case> cases = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"drive"}, "unknown option 'drive'"},
        {{"--device", "watch"}, "phone, tall or tablet"},
        {{"--device"}, "missing phone|tall|tablet"},
        {{"--renderer", "opengl"}, "software or accelerated"},
        {{"--drive=yes"}, "takes no value"},
        {{"--now", "tomorrow"}, "ISO-8601"},
        {{"--setting", "novalue"}, "KEY=VALUE"},
        {{"--setting", "=x"}, "KEY=VALUE"},
        {{"--launch-push", "{not json"}, "--launch-push: not valid JSON"},
        {{"--launch-push", "[1]"}, "expected a JSON object"},
        {{"--launch-push", R"({"badge": 1e999})"}, "--launch-push: not valid JSON"},
        {{"--launch-local", "\"text\""}, "--launch-local: expected a JSON object"},
        {{"--os", ""}, "--os"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        try {
            parseCommandLine(c.arguments);
            // Reached when no UsageError was thrown. An exception of another type is not caught
            // below and fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
}

// A launch option's JSON loads up to the depth limit and is a usage error deeper, told in one
// short message that does not quote the value.
TEST(CommandLineTest, DeepLaunchOptionsLoadUpToTheDepthLimit)
{
    const std::size_t limit = fnd::kMaxJsonDepth;
    for (const char* option : {"--launch-push", "--launch-local"}) {
        // The limit itself must still load. At 100000 levels a parser that recursed without
        // checking its depth could run out of stack.
        for (const std::size_t depth : {limit, std::size_t{1000}, std::size_t{100000}}) {
            SCOPED_TRACE(std::string(option) + " " + std::to_string(depth));
            const std::string value = testsupport::nestedObjects(depth, "1", "aps");
            try {
                const auto options = parseCommandLine({option, value});
                // Both outcomes check the depth, so a value accepted too deep and one refused at
                // the limit both fail.
                EXPECT_LE(depth, limit);
                EXPECT_TRUE(options.launchPush || options.launchLocal);
            } catch (const UsageError& error) {
                EXPECT_GT(depth, limit);
                // The 64 is written out here while limit comes from the constant, so a change of
                // the limit concerns this text too.
                EXPECT_EQ(std::string(error.what()), std::string(option) + ": not valid JSON: JSON nested deeper than 64 levels");
            }
        }
    }
}

TEST(CommandLineTest, HelpListsEveryOptionOnALineOfItsOwn)
{
    const std::string help = app::helpText();
    // The space after "--setting " tells it from --settings, whose line would otherwise satisfy
    // the search for both.
    for (const char* option : {"--help", "--version", "--drive", "--device", "--os", "--data-dir", "--now", "--settings ",
                               "--setting ", "--open-url", "--launch-push", "--launch-local"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos);
    }
}

TEST(IsoTimeTest, ReadsZonesFractionsAndRejectsOtherText)
{
    struct Case {
        const char* text;
        double seconds; // since 2001-01-01 00:00:00 UTC
    };
    // A zone's offset is taken off to reach UTC: 01:30 at +01:30 is 00:00. For
    // 2024-02-29T12:00:00Z, 23 years with 5 leap days are 8400 days, January and 28 days of
    // February add 59, and 8459 * 86400 + 43200 = 730900800.
    const Case good[] = {
        {"2001-01-01T00:00:00Z", 0},
        {"2001-01-01T01:30:00+01:30", 0},
        {"2000-12-31T19:00:00-05:00", 0},
        {"2001-01-01T00:00:00.25Z", 0.25},
        {"2001-01-01T00:01Z", 60},
        {"2024-02-29T12:00:00Z", 730900800},
        {"2000-12-31T23:00:00-0100", 0},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        const auto parsed = app::parseIsoDateTime(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_DOUBLE_EQ(*parsed, c.seconds);
    }
    // Among these are a month 13, a 29 February outside a leap year, an hour 24, a point with no
    // digits after it, a one-digit offset and a trailing space.
    for (const char* bad : {"", "2001", "2001-13-01T00:00:00Z", "2023-02-29", "2001-01-01T24:00:00Z", "2001-01-01T00:00:00Q",
                            "2001-01-01T00:00:00.Z", "2001-01-01T00:00:00+5", "2001-01-01T00:00:00Z ", "01-01-2001"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::parseIsoDateTime(bad));
    }
}

TEST(IsoTimeTest, WithoutAZoneTheLocalTimeIsMeant)
{
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer only tells whether TZ was set at all.
    const std::string old = saved ? saved : "";
    setenv("TZ", "Asia/Tokyo", 1); // +09:00, no daylight saving
    tzset();
    EXPECT_EQ(app::parseIsoDateTime("2001-01-01T09:00:00"), 0.0);
    // A date alone means local midnight, which in Tokyo comes 9 hours before midnight UTC.
    EXPECT_EQ(app::parseIsoDateTime("2001-01-01"), -9 * 3600.0);
    // An unset TZ is not the same as an empty one, so it is removed again. Without the tzset that
    // follows, the C library could go on using Tokyo time for later tests.
    if (saved) setenv("TZ", old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(LaunchOptionsTest, CommandLineLaunchOptionsReachTheirPlaces)
{
    auto options = parseCommandLine({"--open-url", "https://example.com/x", "--launch-local",
                                     R"({"interval":40,"action":"Get it","alert":"Full game","url":"itms-apps://x"})"});
    const auto launch = app::launchOptionsFrom(options, 1000.0);
    EXPECT_EQ(launch.url, "https://example.com/x");
    EXPECT_EQ(launch.sourceApplication, "desktop");
    ASSERT_TRUE(launch.localNotification);
    EXPECT_EQ(launch.localNotification->alertBody, "Full game");
    EXPECT_EQ(launch.localNotification->alertAction, "Get it");
    EXPECT_EQ((*launch.localNotification->userInfo)["url"], "itms-apps://x");
    // The notification counts as fired at the time handed in, 1000; its interval of 40 is not
    // added.
    EXPECT_EQ(launch.localNotification->fireDate, 1000.0);
    EXPECT_FALSE(launch.remoteNotification);
    EXPECT_TRUE(app::launchOptionsFrom(parseCommandLine({}), 0).empty());
}

} // namespace
