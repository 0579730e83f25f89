/*
 * Checks what the current device and main screen report, and how installing others replaces them.
 * Both are process-wide, as are the data folder and log sink, so the fixture sets up and restores
 * them around each test. Abilities that a device may lack are separate interfaces, found with
 * dynamic_cast.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Device.h"
#include "tests/support/TempDir.h"

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder per test, so no vendor identifier kept by an earlier test is picked up.
        fnd::setDataDirectory(data.path());
        fnd::setLogSink([](const std::string&) {});
    }
    void TearDown() override
    {
        // Without these two calls, a device or screen installed by one test would still be current
        // in the next.
        ui::Device::setCurrent(nullptr);
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
        fnd::setLogSink({});
    }
    testsupport::TempDir data;
};

TEST_F(DeviceTest, ProfilesGiveIdiomScreenAndModel)
{
    struct Case {
        const char* name;
        ui::UserInterfaceIdiom idiom;
        ui::Rect bounds;
        const char* model;
    };
    const Case cases[] = {
        {"phone", ui::UserInterfaceIdiom::Phone, {0, 0, 320, 480}, "Phone"},
        {"tall", ui::UserInterfaceIdiom::Phone, {0, 0, 320, 568}, "Phone"},
        {"tablet", ui::UserInterfaceIdiom::Pad, {0, 0, 768, 1024}, "Tablet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto profile = ui::DeviceProfile::named(c.name);
        ASSERT_TRUE(profile);
        ui::installDeviceProfile(*profile, "7.0.4");
        auto& device = ui::Device::current();
        auto* idiom = dynamic_cast<ui::InterfaceIdiomCapable*>(&device);
        ASSERT_NE(idiom, nullptr);
        EXPECT_EQ(idiom->userInterfaceIdiom(), c.idiom);
        EXPECT_EQ(device.model(), c.model);
        EXPECT_EQ(device.systemVersion(), "7.0.4");
        EXPECT_EQ(device.name(), "TAVRO Desktop");
        ASSERT_NE(ui::Screen::mainScreen(), nullptr);
        EXPECT_EQ(ui::Screen::mainScreen()->bounds(), c.bounds);
    }
    EXPECT_FALSE(ui::DeviceProfile::named("watch"));
    EXPECT_EQ(ui::DeviceProfile::defaultProfile().name, "tall");
    // A DesktopDevice made directly ignores the version given to installDeviceProfile: "7.0.4" was
    // installed last, yet it reports "6.1".
    EXPECT_EQ(ui::DesktopDevice().systemVersion(), "6.1");
}

TEST_F(DeviceTest, VendorIdentifierIsARandomUUIDKeptPerDataFolder)
{
    const ui::DesktopDevice device;
    const auto first = device.identifierForVendor();
    ASSERT_TRUE(first);
    // Upper-case form of a version 4 UUID: the third group starts with the version digit 4, the
    // fourth with a variant digit 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(*first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"))) << *first;
    EXPECT_EQ(ui::DesktopDevice().identifierForVendor(), first); // another process on the same folder

    testsupport::TempDir other;
    fnd::setDataDirectory(other.path());
    // The same object gives a new value once the folder changes, so an identifier must not be
    // cached in the device without regard to the folder.
    const auto second = device.identifierForVendor();
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);

    other.write("vendor-id", "not-a-uuid\n");
    const auto third = device.identifierForVendor();
    ASSERT_TRUE(third);
    EXPECT_NE(*third, "not-a-uuid");
    EXPECT_TRUE(std::filesystem::exists(other.path() / "vendor-id.unreadable"));
    // The replacement was kept as well: asking again returns it instead of making a fourth
    // identifier.
    EXPECT_EQ(device.identifierForVendor(), third);
}

// A device that answers neither optional question, as a test of the callers would install it.
class BareDevice final : public ui::Device {
public:
    std::string name() const override { return "bare"; }
    std::string model() const override { return "Phone"; }
    std::string systemVersion() const override { return "4.3"; }
};

TEST_F(DeviceTest, InstalledDevicesAndScreensReplaceTheDesktopOnes)
{
    ui::Device::setCurrent(std::make_shared<BareDevice>());
    // The casts are on pointers, so a missing ability gives null and callers have to test for it.
    EXPECT_EQ(dynamic_cast<ui::InterfaceIdiomCapable*>(&ui::Device::current()), nullptr);
    EXPECT_EQ(dynamic_cast<ui::VendorIdentifierCapable*>(&ui::Device::current()), nullptr);
    ui::Screen::setMainScreen(nullptr);
    EXPECT_EQ(ui::Screen::mainScreen(), nullptr);
    // 320.5 is exact in a float, so the equality below holds and would expose a width rounded to
    // whole points.
    ui::Screen::setMainScreen(std::make_shared<ui::Screen>(ui::Size{320.5f, 480}));
    EXPECT_EQ(ui::Screen::mainScreen()->bounds().size.width, 320.5f);
}

} // namespace
