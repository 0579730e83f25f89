#include <gtest/gtest.h>

#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/Settings.h"

namespace {

struct AddressCase {
    const char* setting;
    const char* base; // empty: the service is off
};

class ServiceAddressTest : public ::testing::TestWithParam<AddressCase> {
protected:
    void TearDown() override { fnd::Settings::shared().reset(); }
};

TEST_P(ServiceAddressTest, AHostSettingGivesABaseAddressOrNone)
{
    fnd::Settings::shared().set("social.host", GetParam().setting);
    const auto address = fnd::serviceAddress("social.host");
    EXPECT_EQ(address.base, GetParam().base);
    EXPECT_EQ(address.isOn(), !std::string(GetParam().base).empty());
    EXPECT_EQ(address.problem.empty(), address.isOn());
    if (!address.isOn()) {
        EXPECT_NE(address.problem.find("social.host"), std::string::npos) << address.problem;
    }
}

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

TEST(PercentEscapedTest, OnlyUnreservedCharactersStay)
{
    EXPECT_EQ(fnd::percentEscaped("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(fnd::percentEscaped("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    EXPECT_EQ(fnd::percentEscaped("\xC3\xA9"), "%C3%A9");
}

} // namespace
