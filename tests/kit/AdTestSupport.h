#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ads/AdViewController.h"
#include "platform/ui/Device.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace adtest {

// Writes a picture file of the resources: a PNG header is all the platform reads of it.
void writePicture(const std::filesystem::path& folder, const std::string& name, int width = 600, int height = 96);

// The pictures of the in-house table, written into a fresh resource folder of the bundle.
class PictureResources {
public:
    explicit PictureResources(const std::vector<std::string>& leftOut = {});
    ~PictureResources();
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
};

// A subclass as the menu would be: it answers the ids and counts entering and leaving ads.
class TestAdController : public kit::AdViewController {
public:
    std::string AdMobAdUnitID() override { return "a1b2c3d4e5f6a7b"; }
    std::string MobFoxAppID() override { return "0123456789abcdef0123456789abcdef"; }
    std::string MyAdsExcludeID() override { return exclude; }
    std::string greystripeAppId() override { return "01234567-89ab-cdef-0123-456789abcdef"; }
    void adPressed() override
    {
        AdViewController::adPressed();
        ++pressed;
    }
    void adDismissed() override
    {
        AdViewController::adDismissed();
        ++dismissed;
    }
    void viewDidLoad() override { view()->setFrame(frame); }

    std::string exclude = "tavrel";
    ui::Rect frame{0, 0, 320, 568};
    int pressed = 0;
    int dismissed = 0;
};

// Installs a device profile, pictures, settings and a log recorder on a manual clock, and
// takes them away after the test.
class AdTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void useDevice(std::string_view profile);
    // The controller in a key window, fed by the scripted networks unless told otherwise.
    std::shared_ptr<TestAdController> makeController(std::shared_ptr<ads::AdNetworks> networks = nullptr);
    // Lines logged since the last call.
    std::vector<std::string> takeLog();
    bool logged(const std::string& line) const;
    // Position of the view among its superview's subviews, back to front (-1: not there).
    static int order(const std::shared_ptr<ui::View>& view);
    static bool isFrontmost(const std::shared_ptr<ui::View>& view);

    std::unique_ptr<PictureResources> pictures;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

} // namespace adtest
