#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The shell's world for one test: the headless backend (manual clock from a fixed wall time,
// sounds and URLs recorded), an empty data folder with its user defaults, the real resources
// with the generated pictures and sounds, the shipped settings and a tall phone.
class ShellTest : public ::testing::Test {
protected:
    static constexpr double kWallStart = 600000000.0;

    void SetUp() override
    {
        fnd::RunLoop::main().reset();
        backend = std::make_unique<headless::HeadlessBackend>(kWallStart);
        fnd::setDataDirectory(data.path());
        fnd::UserDefaults::standard().open(data.path());
        auto& bundle = fnd::Bundle::main();
        bundle.reset();
        const char* resources = std::getenv("TAVRO_RESOURCES");
        resourcesDir = resources && *resources ? resources : TAVRO_SOURCE_DIR "/resources";
        bundle.addResourceDirectory(resourcesDir);
        bundle.addResourceDirectory(TAVRO_GENERATED_RESOURCES);
        auto& settings = fnd::Settings::shared();
        settings.reset();
        settings.mergeFile(resourcesDir / "settings.json");
        useDevice("tall");
    }

    void TearDown() override
    {
        ui::AlertView::removeAllAlerts();
        ui::Application::shared().reset();
        fnd::RunLoop::main().reset();
        media::Image::clearCache();
        backend.reset();
        fnd::Settings::shared().reset();
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
    }

    static void useDevice(const std::string& name) { ui::installDeviceProfile(*ui::DeviceProfile::named(name)); }

    void runFor(double seconds) { backend->runFor(seconds); }
    double now() const { return backend->now(); }

    // The names of the sounds played so far, and of those after a mark.
    std::vector<std::string> soundsSince(std::size_t mark = 0) const
    {
        std::vector<std::string> names;
        const auto& plays = backend->soundsPlayed();
        for (std::size_t i = mark; i < plays.size(); ++i) names.push_back(plays[i].name);
        return names;
    }
    std::size_t soundMark() const { return backend->soundsPlayed().size(); }

    // Forgets the in-memory user defaults and reads the file again, as a new run would.
    void reopenDefaults() { fnd::UserDefaults::standard().open(data.path()); }

    TempDir data;
    std::filesystem::path resourcesDir;
    std::unique_ptr<headless::HeadlessBackend> backend;
};

} // namespace testsupport
