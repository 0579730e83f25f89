/*
 * Checks how Util finds the Wi-Fi address in a folder tree of network interfaces and how it makes
 * a device identifier. Each test builds its interfaces in a temporary folder that replaces the
 * system's own, so the host's hardware has no influence. The identifier is the vendor's if the
 * device offers that operation, otherwise the digest of the Wi-Fi address, otherwise a random one.
 * Failure texts end up in the fixture's captured output, where the tests compare them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/util/DeviceTestSupport.h"

namespace {

class DeviceIdentifierTest : public utiltest::DeviceHelpersTest {
protected:
    void SetUp() override
    {
        DeviceHelpersTest::SetUp();
        // The base TearDown sets the root back to /sys/class/net, so this fixture needs no
        // TearDown of its own.
        Util::setNetworkInterfaceRoot(net.path());
    }

    // An interface folder as the kernel shows it; `kind` names an entry that marks it wireless.
    void addInterface(const std::string& name, const std::string& address, const std::string& kind = "")
    {
        if (!address.empty()) net.write(name + "/address", address);
        // The folder is made even when the address is empty, which gives an interface that exists
        // but has no address file.
        std::filesystem::create_directories(net.path() / name);
        if (!kind.empty()) std::filesystem::create_directories(net.path() / name / kind);
    }

    void offerVendorIdentifier(std::optional<std::string> identifier)
    {
        // A nullopt passed in fills the outer optional with an empty inner one, so the device
        // still offers the operation and answers none. Not calling this helper leaves the
        // operation out altogether.
        describeDevice({.systemVersion = {}, .idiom = {}, .identifierForVendor = identifier});
    }

    testsupport::TempDir net;
};

TEST_F(DeviceIdentifierTest, TakesEn0FirstInUpperCase)
{
    addInterface("wlan0", "11:22:33:44:55:66\n", "wireless");
    // en0 wins although it has no entry marking it wireless and wlan0 has one.
    addInterface("en0", "aa:bb:cc:dd:ee:0f\n");
    EXPECT_EQ(Util::getWifiMac(), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(printed, "");
}

TEST_F(DeviceIdentifierTest, OtherwiseTheFirstWirelessInterfaceByName)
{
    addInterface("eth0", "00:00:00:00:00:01\n");
    addInterface("wlp2s0", "00:00:00:00:00:02\n", "wireless");
    // Either marker, "wireless" or "phy80211", makes an interface count. wlan1 sorts before wlp2s0
    // although it is added later, and eth0 is passed over for want of a marker.
    addInterface("wlan1", "00:00:00:00:00:03\n", "phy80211");
    EXPECT_EQ(Util::getWifiMac(), "00:00:00:00:00:03");
}

TEST_F(DeviceIdentifierTest, EachFailurePrintsItsTextWithoutLineEndAndGivesNone)
{
    struct Case {
        const char* what;
        std::string address; // empty: no address file
        const char* message;
    };
    const Case cases[] = {
        {"no address file", "", "sysctl mgmtInfoBase failure"},
        {"short address", "00:11:22\n", "sysctl failed."},
        {"not hexadecimal", "zz:11:22:33:44:55\n", "sysctl failed."},
        {"wrong separator", "00-11-22-33-44-55\n", "sysctl failed."},
        {"long link address", "80:00:02:08:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0a:8b:d1\n", "sysctl failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without the files of the one before. The output is cleared too, because
        // the print sink appends.
        std::filesystem::remove_all(net.path() / "en0");
        addInterface("en0", c.address);
        printed.clear();
        EXPECT_EQ(Util::getWifiMac(), std::nullopt);
        EXPECT_EQ(printed, c.message);
    }
}

TEST_F(DeviceIdentifierTest, NoWirelessInterfaceOrNoInterfaceFolder)
{
    addInterface("eth0", "00:00:00:00:00:01\n");
    EXPECT_EQ(Util::getWifiMac(), std::nullopt);
    EXPECT_EQ(printed, "if_nametoindex failure");

    Util::setNetworkInterfaceRoot(net.path() / "missing");
    printed.clear();
    EXPECT_EQ(Util::getWifiMac(), std::nullopt);
    EXPECT_EQ(printed, "if_nametoindex failure");
}

TEST_F(DeviceIdentifierTest, VendorIdentifierComesFirstAndAloneInUpperCase)
{
    addInterface("en0", "aa:bb:cc:dd:ee:0f\n");
    offerVendorIdentifier("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b");
    EXPECT_EQ(Util::getUUID(), "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");

    offerVendorIdentifier(std::nullopt);
    // An offered operation that answers none ends the search: en0 has a usable address, yet no
    // digest is made from it.
    EXPECT_EQ(Util::getUUID(), std::nullopt);
    EXPECT_EQ(printed, "");
}

TEST_F(DeviceIdentifierTest, WithoutVendorIdentifierTheDigestOfTheWifiAddress)
{
    addInterface("en0", "aa:bb:cc:dd:ee:0f\n");
    EXPECT_EQ(Util::getUUID(), "73bcdcb37e5fa140e3ef748e169fb338b918a668"); // SHA-1 of "AA:BB:CC:DD:EE:0F"
}

TEST_F(DeviceIdentifierTest, WithNeitherANewRandomIdentifierEachCall)
{
    const auto first = Util::getUUID();
    const auto second = Util::getUUID();
    ASSERT_TRUE(first && second);
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(*first, uuid)) << *first;
    EXPECT_TRUE(std::regex_match(*second, uuid)) << *second;
    EXPECT_NE(*first, *second);
    // Each call looks for a Wi-Fi address before falling back to a random identifier, so the
    // failure text appears twice, joined because it has no line end.
    EXPECT_EQ(printed, "if_nametoindex failureif_nametoindex failure");
}

} // namespace
