#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// A kind of device the desktop build stands in for: its idiom, screen size in points and
// model text.
struct DeviceProfile {
    std::string name;          // "phone", "tall" or "tablet"
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    Size screenSize;           // points
    std::string model;         // "Phone" or "Tablet"

    // phone 320 x 480, tall 320 x 568, tablet 768 x 1024.
    static const std::vector<DeviceProfile>& all();
    static std::optional<DeviceProfile> named(std::string_view name);
    // The tall phone.
    static const DeviceProfile& defaultProfile();
};

// The device the application runs on. Optional facts (the interface idiom, the vendor
// identifier) are the capability interfaces below, tested with dynamic_cast; a device that
// lacks one does not answer that question.
class Device {
public:
    virtual ~Device() = default;

    // The installed device: a DesktopDevice of the default profile until another is installed.
    static Device& current();
    // Installs a device (null: a DesktopDevice of the default profile again).
    static void setCurrent(std::shared_ptr<Device> device);

    virtual std::string name() const = 0;
    virtual std::string model() const = 0;
    virtual std::string systemVersion() const = 0;
};

class InterfaceIdiomCapable {
public:
    virtual ~InterfaceIdiomCapable() = default;
    virtual UserInterfaceIdiom userInterfaceIdiom() const = 0;
};

class VendorIdentifierCapable {
public:
    virtual ~VendorIdentifierCapable() = default;
    // A UUID text (36 characters, upper-case hexadecimal in groups 8-4-4-4-12), or none when
    // the device has none to give.
    virtual std::optional<std::string> identifierForVendor() const = 0;
};

// The desktop's device: a profile, an OS version text, the name "TAVRO Desktop", and a vendor
// identifier made once per data folder (a random UUID kept in its file "vendor-id").
class DesktopDevice final : public Device, public InterfaceIdiomCapable, public VendorIdentifierCapable {
public:
    static constexpr const char* kDefaultSystemVersion = "6.1";
    static constexpr const char* kDeviceName = "TAVRO Desktop";

    explicit DesktopDevice(DeviceProfile profile = DeviceProfile::defaultProfile(),
                           std::string systemVersion = kDefaultSystemVersion);

    std::string name() const override { return kDeviceName; }
    std::string model() const override { return profile_.model; }
    std::string systemVersion() const override { return systemVersion_; }
    UserInterfaceIdiom userInterfaceIdiom() const override { return profile_.idiom; }
    std::optional<std::string> identifierForVendor() const override;

    const DeviceProfile& profile() const { return profile_; }

private:
    DeviceProfile profile_;
    std::string systemVersion_;
};

// The screen the application draws on.
class Screen {
public:
    explicit Screen(Size size) : bounds_(0, 0, size.width, size.height) {}

    // The main screen, or null when there is none. One of the default profile's size until
    // another is installed.
    static const Screen* mainScreen();
    // Installs the main screen (null: none at all).
    static void setMainScreen(std::shared_ptr<const Screen> screen);

    Rect bounds() const { return bounds_; }
    float scale() const { return 1.0f; }

private:
    Rect bounds_;
};

// Installs a DesktopDevice of the profile with the version text, and a main screen of the
// profile's size.
void installDeviceProfile(const DeviceProfile& profile, const std::string& systemVersion = DesktopDevice::kDefaultSystemVersion);

// A new random UUID (version 4) in upper-case text.
std::string makeUUIDString();

} // namespace ui
