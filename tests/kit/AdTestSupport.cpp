/*
 * Sets up and takes down the surroundings of the ad tests: pictures on disk, settings, device
 * profile, log recorder and a window holding the controller. Much of this is process-wide state,
 * so SetUp() starts from reset values and TearDown() resets them again for the next test. The view
 * helpers read the superview's list of subviews, where the last one is in front.
 */
#include "tests/kit/AdTestSupport.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "kit/ads/MyAdsView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace adtest {

void writePicture(const std::filesystem::path& folder, const std::string& name, int width, int height)
{
    std::filesystem::create_directories(folder);
    std::array<unsigned char, 24> head{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width goes to bytes 16 to 19 and height to 20 to 23, highest byte first as PNG has it: 600
    // becomes 0, 0, 2, 88.
    for (int i = 0; i < 4; ++i) {
        head[16 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        head[20 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(head.data()), head.size());
}

PictureResources::PictureResources(const std::vector<std::string>& leftOut)
{
    for (const auto& row : kit::MyAdsView::table()) {
        if (std::find(leftOut.begin(), leftOut.end(), row.imgName) == leftOut.end())
            writePicture(dir_.path() / "images", row.imgName);
    }
    // Directories and images from earlier are dropped before the new folder is added; a cached
    // image could otherwise stand in for a picture that was left out.
    fnd::Bundle::main().reset();
    media::Image::clearCache();
    fnd::Bundle::main().addResourceDirectory(dir_.path());
}

PictureResources::~PictureResources()
{
    fnd::Bundle::main().reset();
    media::Image::clearCache();
}

void AdTest::SetUp()
{
    ManualLoopTest::SetUp();
    // The sink captures this fixture, so TearDown() has to remove it before the fixture is
    // destroyed.
    fnd::setLogSink([this](const std::string& line) { log.push_back(line); });
    auto& settings = fnd::Settings::shared();
    settings.reset();
    settings.mergeFile(std::filesystem::path(TAVRO_SOURCE_DIR) / "resources" / "settings.json");
    ui::Application::shared().reset();
    useDevice("phone");
    pictures = std::make_unique<PictureResources>();
}

void AdTest::TearDown()
{
    window.reset();
    fnd::RunLoop::main().reset();
    pictures.reset();
    ui::Application::shared().reset();
    ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
    fnd::Settings::shared().reset();
    fnd::setLogSink({});
    ManualLoopTest::TearDown();
}

// The lookup result is dereferenced unchecked: the name has to be that of a known profile.
void AdTest::useDevice(std::string_view profile) { ui::installDeviceProfile(*ui::DeviceProfile::named(profile)); }

std::shared_ptr<TestAdController> AdTest::makeController(std::shared_ptr<ads::AdNetworks> networks)
{
    const ui::Rect screen = ui::Screen::mainScreen()->bounds();
    window = ui::View::make<ui::Window>(screen);
    auto controller = std::make_shared<TestAdController>();
    // Set before the controller goes into the window, because viewDidLoad() gives this frame to
    // the view.
    controller->frame = screen;
    // With null the call is skipped and the controller stays with what it uses by itself.
    if (networks) controller->setAdNetworks(std::move(networks));
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    return controller;
}

std::vector<std::string> AdTest::takeLog() { return std::exchange(log, {}); }

bool AdTest::logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

int AdTest::order(const std::shared_ptr<ui::View>& view)
{
    auto parent = view ? view->superview() : nullptr;
    if (!parent) return -1;
    const auto& list = parent->subviews();
    // A view at the back gives 0, and the front one of three gives 2.
    return static_cast<int>(std::find(list.begin(), list.end(), view) - list.begin());
}

bool AdTest::isFrontmost(const std::shared_ptr<ui::View>& view)
{
    auto parent = view ? view->superview() : nullptr;
    // A view that has a superview is in its list, so back() is not called on an empty one.
    return parent && parent->subviews().back() == view;
}

} // namespace adtest
