/*
 * Checks how host settings turn into base addresses, how a refused value is reported, and how text
 * is percent-escaped. The setting tests store a value in the shared Settings, read it back through
 * the function under test by its key, and compare the result with a row of a table. An empty
 * address in a row stands for a value that gives none. Because the settings are shared, they are
 * reset after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/Settings.h"

namespace {

struct AddressCase {
    const char* setting;
    const char* base; // empty: the service is off
};

class ServiceAddressTest : public ::testing::TestWithParam<AddressCase> {
protected:
    // Runs after a failed check too, so a value set by one row can't reach the next.
    void TearDown() override { fnd::Settings::shared().reset(); }
};

TEST_P(ServiceAddressTest, AHostSettingGivesABaseAddressOrNone)
{
    fnd::Settings::shared().set("social.host", GetParam().setting);
    const auto address = fnd::serviceAddress("social.host");
    EXPECT_EQ(address.base, GetParam().base);
    // Ties the three parts together: an address is on exactly when it has a base, and it has a
    // problem text exactly when it is off. Even the blank setting therefore has to come with a
    // text that names its key.
    EXPECT_EQ(address.isOn(), !std::string(GetParam().base).empty());
    EXPECT_EQ(address.problem.empty(), address.isOn());
    if (!address.isOn()) {
        EXPECT_NE(address.problem.find("social.host"), std::string::npos) << address.problem;
    }
}

// A value without a scheme gets https, and one that names http or https keeps it.
INSTANTIATE_TEST_SUITE_P(
    Settings, ServiceAddressTest,
    ::testing::Values(AddressCase{"graph.example.net", "https://graph.example.net"},
                      AddressCase{"graph.example.net:8443", "https://graph.example.net:8443"},
                      AddressCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                      AddressCase{"https://graph.example.net", "https://graph.example.net"},
                      AddressCase{"", ""}, AddressCase{"graph.example.net/path", ""},
                      AddressCase{"user@graph.example.net", ""}, AddressCase{"http://", ""},
                      AddressCase{"graph.example.net?x=1", ""}, AddressCase{"graph example", ""},
                      AddressCase{"ftp://graph.example.net", ""}, AddressCase{"host:port", ""},
                      AddressCase{"-graph.example.net", ""}));

struct HostValueCase {
    std::string value;
    bool takesScheme;
    std::string origin; // scheme://host[:port]; empty: refused
};

// Every host setting of the shipped settings, read by the one reader with each value.
TEST(ReadHostSettingTest, OnlyAHostAnOptionalPortAndWhereAllowedASchemeAreRead)
{
    // Three labels of 63, one of 61 and three dots make 253. Adding one d gives 254 while the last
    // label is still only 62 long, so that row fails on the total length alone.
    const std::string longestName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                                    std::string(61, 'd'); // 253 characters
    // The case of a host is kept, while HTTP comes back as http. Ports are tried at both edges:
    // 65535 is read, and 0, 65536 and a port with leading zeros are refused.
    const HostValueCase cases[] = {
        {"scores.example.net", false, "http://scores.example.net"},
        {"scores.example.net:8080", false, "http://scores.example.net:8080"},
        {"Scores.Example.NET.", false, "http://Scores.Example.NET."},
        {"127.0.0.1:65535", false, "http://127.0.0.1:65535"},
        {"[::1]:8080", false, "http://[::1]:8080"},
        {"[2001:db8::1]", false, "http://[2001:db8::1]"},
        {longestName, false, "http://" + longestName},
        {"https://graph.example.net:8443", true, "https://graph.example.net:8443"},
        {"HTTP://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080", false, ""},
        {longestName + "d", false, ""},
        {std::string(64, 'a') + ".example.net", false, ""},
        {"a..b", false, ""}, {".example.net", false, ""}, {"-a.example.net", false, ""}, {"a-.example.net", false, ""},
        {"under_score.example.net", false, ""}, {"caf\xC3\xA9.example.net", false, ""},
        {"999.1.1.1", false, ""}, {"127.0.0.01", false, ""}, {"1.2.3", false, ""}, {"1.2.3.4.5", false, ""},
        {"[::1", false, ""}, {"[zz::1]", false, ""}, {"[::1]x", false, ""}, {"[]", false, ""},
        {"host:", false, ""}, {"host:0", false, ""}, {"host:65536", false, ""}, {"host:008080", false, ""},
        {"host:+80", false, ""}, {"host:80:81", false, ""},
        {"host/path", false, ""}, {"host?x=1", false, ""}, {"host#top", false, ""}, {"host\\x", false, ""},
        {"user@host", false, ""}, {"user:pw@host:80", false, ""}, {"http://user@host", true, ""},
        {"host name", false, ""}, {"host\tname", false, ""}, {"host\r\nX: 1", false, ""}, {std::string("ho\0st", 5), false, ""},
        {"ftp://host", true, ""}, {"http://", true, ""}, {"://host", true, ""}, {"http:host", true, ""},
        {std::string(100000, 'a'), false, ""}, {"http://" + std::string(100000, '1'), true, ""},
    };
    // Each key goes through the whole table, so no key may have looser rules than the others.
    for (const char* key : {"web.host", "msgcenter.host", "store.host", "store.search.host", "ads.iad.host",
                            "ads.admob.host", "ads.greystripe.host", "ads.mobfox.host", "backend.host", "social.host"}) {
        for (const HostValueCase& c : cases) {
            // Cut to 80 characters, because some rows are a hundred thousand characters long.
            SCOPED_TRACE(std::string(key) + " = " + c.value.substr(0, 80));
            std::vector<std::string> lines;
            fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
            fnd::Settings::shared().set(key, c.value);
            const auto rule = c.takesScheme ? fnd::SchemeRule::MayNameScheme : fnd::SchemeRule::ServiceScheme;
            const auto setting = fnd::readHostSetting(key, "http", rule);
            // Cleared right after the call, before any check can leave the function while the sink
            // refers to the local vector.
            fnd::setLogSink(nullptr);
            EXPECT_EQ(setting.origin ? setting.origin->base() : "", c.origin);
            if (c.origin.empty()) {
                ASSERT_EQ(lines.size(), 1u);
                // rfind with position 0 can match only at the start, so comparing with 0 tests for
                // a prefix.
                EXPECT_EQ(lines[0].rfind(std::string("The setting ") + key + " is refused (only a host and an optional port are read): ", 0), 0u)
                    << lines[0];
                // Line ends and zero bytes from the value must not reach the log raw. The bytes
                // are taken as unsigned, since a signed char above 127 would be negative and pass
                // for a control character.
                EXPECT_TRUE(std::none_of(lines[0].begin(), lines[0].end(), [](unsigned char b) { return b < ' '; }));
                // Holds for the longest rows as well, so the value has to be shortened in the
                // message.
                EXPECT_LT(lines[0].size(), 200u);
            } else {
                EXPECT_TRUE(lines.empty());
            }
        }
        // Blanks the key before the next one is tried, so one key at a time holds a test value.
        fnd::Settings::shared().set(key, "");
    }
    fnd::Settings::shared().reset();
}

TEST(PercentEscapedTest, OnlyUnreservedCharactersStay)
{
    EXPECT_EQ(fnd::percentEscaped("aZ09-._~"), "aZ09-._~");
    // The percent sign is escaped too, as %25, so text that already looks escaped is not mistaken
    // for an escape.
    EXPECT_EQ(fnd::percentEscaped("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Escaping goes byte by byte, in upper-case hex: two bytes give two escapes.
    EXPECT_EQ(fnd::percentEscaped("\xC3\xA9"), "%C3%A9");
}

} // namespace
