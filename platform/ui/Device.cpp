/*
 * Holds the one installed device and the one main screen of the process, and makes the identifiers
 * a device reports. Both are created on first use from the default profile and replaced through
 * the setters; installDeviceProfile swaps the two together so that they agree.
 */
#include "platform/ui/Device.h"

#include <cctype>
#include <cstdio>

#include "platform/foundation/Paths.h"
#include "platform/media/Image.h"
#include "platform/ui/DataFolderFile.h"

namespace ui {

const std::vector<DeviceProfile>& DeviceProfile::all()
{
    static const std::vector<DeviceProfile> profiles = {
        {"phone", UserInterfaceIdiom::Phone, {320, 480}, "Phone"},
        {"tall", UserInterfaceIdiom::Phone, {320, 568}, "Phone"},
        {"tablet", UserInterfaceIdiom::Pad, {768, 1024}, "Tablet"},
    };
    return profiles;
}

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name)
{
    for (const auto& profile : all()) {
        if (profile.name == name) return profile;
    }
    return std::nullopt;
}

// This depends on the order of the list in all(): index 1 is "tall", and an entry put before it
// would change the default.
const DeviceProfile& DeviceProfile::defaultProfile() { return all()[1]; }

namespace {
std::shared_ptr<Device>& installedDevice()
{
    static std::shared_ptr<Device> device = std::make_shared<DesktopDevice>();
    return device;
}

std::shared_ptr<const Screen>& installedScreen()
{
    static std::shared_ptr<const Screen> screen = std::make_shared<Screen>(DeviceProfile::defaultProfile().screenSize);
    return screen;
}

// The dashes follow from groups of 8-4-4-4-12: 8, then 8 + 1 + 4 = 13, 18 and 23. Lower-case
// digits are refused, so a stored identifier in lower case would be replaced by a new one.
bool isUUIDString(std::string_view text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}
} // namespace

Device& Device::current() { return *installedDevice(); }

void Device::setCurrent(std::shared_ptr<Device> device)
{
    installedDevice() = device ? std::move(device) : std::make_shared<DesktopDevice>();
    // Pictures made for the tablet stand in for the common ones there.
    const auto* idiom = dynamic_cast<const InterfaceIdiomCapable*>(installedDevice().get());
    // A device that does not report an idiom counts as a phone here.
    const bool tablet = idiom && idiom->userInterfaceIdiom() == UserInterfaceIdiom::Pad;
    media::Image::setDeviceModifier(tablet ? "~ipad" : "~iphone");
}

DesktopDevice::DesktopDevice(DeviceProfile profile, std::string systemVersion)
    : profile_(std::move(profile)), systemVersion_(std::move(systemVersion))
{
}

// Each call goes back to the file, so the answer follows the data folder and not this object.
std::optional<std::string> DesktopDevice::identifierForVendor() const
{
    return keptValue(fnd::dataDirectory() / "vendor-id", isUUIDString, makeUUIDString);
}

const Screen* Screen::mainScreen() { return installedScreen().get(); }

void Screen::setMainScreen(std::shared_ptr<const Screen> screen) { installedScreen() = std::move(screen); }

void installDeviceProfile(const DeviceProfile& profile, const std::string& systemVersion)
{
    Device::setCurrent(std::make_shared<DesktopDevice>(profile, systemVersion));
    Screen::setMainScreen(std::make_shared<Screen>(profile.screenSize));
}

std::string makeUUIDString()
{
    // The two masks keep the random low bits and fix the high ones: 0xA7 in byte 6 becomes 0x47,
    // and 0xFF in byte 8 becomes 0xBF.
    auto bytes = randomBytes(16);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    // 36 characters and the terminating zero. The format has to stay upper-case with these dashes,
    // or isUUIDString would reject the identifier when it is read back.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace ui
