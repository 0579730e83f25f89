#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Device.h"
#include "util/Util.h"

namespace utiltest {

// A device as a test describes it. The interface idiom and the vendor identifier are offered
// only when given: a device made without them does not answer those questions.
struct DeviceDescription {
    std::string systemVersion;
    std::optional<ui::UserInterfaceIdiom> idiom;
    // Not given: no vendor identifier operation. Given as none: the operation answers none.
    std::optional<std::optional<std::string>> identifierForVendor;
};

class DescribedDevice : public ui::Device {
public:
    explicit DescribedDevice(DeviceDescription description) : description_(std::move(description)) {}
    std::string name() const override { return "Test Device"; }
    std::string model() const override { return "Phone"; }
    std::string systemVersion() const override { return description_.systemVersion; }

protected:
    DeviceDescription description_;
};

template <class Base>
class WithIdiom : public Base, public ui::InterfaceIdiomCapable {
public:
    using Base::Base;
    ui::UserInterfaceIdiom userInterfaceIdiom() const override { return *this->description_.idiom; }
};

template <class Base>
class WithVendorIdentifier : public Base, public ui::VendorIdentifierCapable {
public:
    using Base::Base;
    std::optional<std::string> identifierForVendor() const override { return *this->description_.identifierForVendor; }
};

inline std::shared_ptr<ui::Device> makeDevice(DeviceDescription description)
{
    const bool idiom = description.idiom.has_value();
    const bool vendor = description.identifierForVendor.has_value();
    if (idiom && vendor) return std::make_shared<WithVendorIdentifier<WithIdiom<DescribedDevice>>>(std::move(description));
    if (idiom) return std::make_shared<WithIdiom<DescribedDevice>>(std::move(description));
    if (vendor) return std::make_shared<WithVendorIdentifier<DescribedDevice>>(std::move(description));
    return std::make_shared<DescribedDevice>(std::move(description));
}

// Installs a device without version text, idiom or vendor identifier and a 320 x 480 main
// screen, clears the settings and captures standard output around each test; the default
// device profile comes back afterwards.
class DeviceHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        describeDevice({});
        setScreen(ui::Size{320, 480});
        fnd::Settings::shared().reset();
        fnd::setPrintSink([this](const std::string& text) { printed += text; });
    }
    void TearDown() override
    {
        fnd::setPrintSink({});
        fnd::Settings::shared().reset();
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
        Util::setNetworkInterfaceRoot("/sys/class/net");
    }

    void describeDevice(DeviceDescription description)
    {
        device = std::move(description);
        ui::Device::setCurrent(makeDevice(device));
    }
    void setVersion(std::string version)
    {
        device.systemVersion = std::move(version);
        describeDevice(device);
    }
    void setIdiom(std::optional<ui::UserInterfaceIdiom> idiom)
    {
        device.idiom = idiom;
        describeDevice(device);
    }
    // None: no main screen at all.
    static void setScreen(std::optional<ui::Size> size)
    {
        ui::Screen::setMainScreen(size ? std::make_shared<ui::Screen>(*size) : nullptr);
    }

    DeviceDescription device;
    std::string printed;
};

} // namespace utiltest
