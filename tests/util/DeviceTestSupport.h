#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "util/DeviceFacts.h"
#include "util/Util.h"

namespace utiltest {

// Clears the device facts, settings and standard-output capture around each test.
class DeviceHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Util::setDeviceFacts({});
        fnd::Settings::shared().reset();
        fnd::setPrintSink([this](const std::string& text) { printed += text; });
    }
    void TearDown() override
    {
        fnd::setPrintSink({});
        fnd::Settings::shared().reset();
        Util::setDeviceFacts({});
        Util::setNetworkInterfaceRoot("/sys/class/net");
    }

    static void setVersion(std::string version)
    {
        Util::DeviceFacts facts = Util::deviceFacts();
        facts.systemVersion = [version] { return version; };
        Util::setDeviceFacts(facts);
    }

    std::string printed;
};

} // namespace utiltest
