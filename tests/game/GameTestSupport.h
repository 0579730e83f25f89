#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameShell.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace gametest {

// Stands for the menu controller: records when the hint sound was asked for.
class RecordingShell : public game::GameShell {
public:
    void playHintSound() override { hintSounds.push_back(fnd::clock().monotonic()); }
    std::vector<double> hintSounds;
};

// Stands for the application delegate, handing out its rootVC.
class ShellDelegate : public ui::ApplicationDelegate, public game::GameShellProvider {
public:
    std::shared_ptr<game::GameShell> gameShell() const override { return rootVC; }
    std::shared_ptr<RecordingShell> rootVC = std::make_shared<RecordingShell>();
};

// A manual clock and run loop, a resource folder with the tile pictures, a device profile
// (the tall phone unless a test installs another), the application delegate with a recording
// shell, and the log captured.
class GameTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        for (const char* name : {"tileframe", "tilebg0", "tilebg1", "sports07", "things00", "things01", "things02",
                                 "things03", "emoticons12", "halloween19"})
            writePng(name);
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(resources.path());
        media::Image::clearCache();
        useDevice("tall");
        delegate = std::make_shared<ShellDelegate>();
        ui::Application::shared().setDelegate(delegate);
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        fnd::setLogSink({});
        ui::Application::shared().reset();
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
        media::Image::clearCache();
        fnd::Bundle::main().reset();
        ManualLoopTest::TearDown();
    }

    static void useDevice(const char* profile) { ui::installDeviceProfile(*ui::DeviceProfile::named(profile)); }

    const std::vector<double>& hintSounds() const { return delegate->rootVC->hintSounds; }

    // How often a line was logged.
    long timesLogged(const std::string& line) const { return std::count(logged.begin(), logged.end(), line); }

    std::shared_ptr<ShellDelegate> delegate;
    std::vector<std::string> logged;

private:
    // A picture as the image lookup reads it: a PNG signature and header of 80 x 80 pixels.
    void writePng(const std::string& name)
    {
        std::filesystem::create_directories(resources.path() / "images");
        std::ofstream out(resources.path() / "images" / (name + ".png"), std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0,    0,   0,   80,  0,    0,    0,    80,  8, 6, 0, 0,  0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
    }

    testsupport::TempDir resources;
};

} // namespace gametest
