/*
 * Builds and clears the surroundings in which promotion tests run: a captured log, a data
 * directory, a bundle with the button's picture, settings that point at a local server, and a
 * window. The helpers then place a finder view in that window, move the clock to its server check,
 * wait for the replies and measure how its button hops. Much of this state is shared by the
 * process, so TearDown resets it for the next test. Server answers have to be set before
 * launchFinder, which runs through the check.
 */
#include "tests/kit/PromoTestSupport.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "tests/kit/AdTestSupport.h"

namespace promotest {

void PromoTest::SetUp()
{
    ManualLoopTest::SetUp();
    fnd::setLogSink([this](const std::string& line) { log.push_back(line); });
    fnd::setDataDirectory(data.path());
    fnd::UserDefaults::standard().open(data.path());

    // The 2x file of the 60 point button.
    adtest::writePicture(pictures.path() / "images", "AppFinder@2x.png", 120, 120);
    auto& bundle = fnd::Bundle::main();
    bundle.reset();
    // Pictures cached by an earlier test would otherwise be used in place of the files added here.
    media::Image::clearCache();
    bundle.addResourceDirectory(std::filesystem::path(TAVRO_SOURCE_DIR) / "resources");
    bundle.addResourceDirectory(pictures.path());

    auto& settings = fnd::Settings::shared();
    settings.reset();
    settings.mergeFile(std::filesystem::path(TAVRO_SOURCE_DIR) / "resources" / "settings.json");
    // These values come after mergeFile so that they replace the ones read from the file.
    settings.set("store.host", kStoreHost);
    settings.set("store.search.host", kSearchHost);
    settings.set("store.artist", kArtist);
    settings.set("web.host", server.host());
    settings.set("msgcenter.host", server.host());

    ui::Application::shared().reset();
    useOS("6.1");
    window = ui::View::make<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
}

void PromoTest::TearDown()
{
    ui::AlertView::removeAllAlerts();
    window.reset();
    fnd::RunLoop::main().reset();
    ui::Application::shared().reset();
    ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
    fnd::Settings::shared().reset();
    fnd::Bundle::main().reset();
    media::Image::clearCache();
    // The sink refers to this fixture, so it must be removed before the fixture goes; a later log
    // line would otherwise write to a destroyed list. Doing it after the resets still captures
    // what they log.
    fnd::setLogSink({});
    ManualLoopTest::TearDown();
}

void PromoTest::useOS(const std::string& version)
{
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"), version);
}

// Opens the same directory again, so a test can look at the stored values the way a new launch
// would.
void PromoTest::reopenDefaults() { fnd::UserDefaults::standard().open(data.path()); }

long PromoTest::stored(const std::string& key) { return fnd::UserDefaults::standard().integerForKey(key); }

void PromoTest::store(const std::string& key, long value)
{
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(value, key);
    // Written out at once, so the value is still there after reopenDefaults.
    defaults.synchronize();
}

// The last alert in the visible list is taken as the top one; the result is null when there is
// none.
std::shared_ptr<ui::AlertView> PromoTest::topAlert()
{
    const auto alerts = ui::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

std::vector<int> PromoTest::alertTags()
{
    std::vector<int> tags;
    for (const auto& alert : ui::AlertView::visibleAlerts()) tags.push_back(alert->tag());
    return tags;
}

std::vector<std::string> PromoTest::buttonTitles(const ui::AlertView& alert)
{
    std::vector<std::string> titles;
    for (int i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i));
    return titles;
}

std::vector<std::string> PromoTest::takeLog()
{
    // The exchange leaves the log empty, so each call returns just the lines since the one before.
    // Lines about opened URLs are dropped, because urlsOpened gives those.
    auto lines = std::exchange(log, {});
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("Opening URL"); });
    return lines;
}

const std::vector<std::string>& PromoTest::urlsOpened() { return ui::Application::shared().openedURLs(); }

void PromoTest::serveAppCount(const std::string& body, int status)
{
    server.answer(kit::AppFinder::kAppCountPath, {status, body});
}

void PromoTest::serveMessageCenter(const std::string& body, int status)
{
    server.answer(kit::AppFinder::kMessageCenterPath, {status, body});
}

std::shared_ptr<kit::AppFinder> PromoTest::makeFinder()
{
    auto finder = kit::AppFinder::create({0, 0, 320, 568}, {10, 5}, "rerorevare", 2);
    window->addSubview(finder);
    return finder;
}

std::shared_ptr<kit::AppFinder> PromoTest::launchFinder()
{
    // Moves the clock to the moment of the server check. The replies come over a connection, so
    // moving the clock is not enough and they are awaited separately.
    auto finder = makeFinder();
    runFor(kit::AppFinder::kServerCheckDelay);
    awaitReplies(*finder);
    return finder;
}

void PromoTest::awaitReplies(const kit::AppFinder& finder)
{
    // A null connection means that no request is under way. This also holds if none was started,
    // so the wait then ends without proving that a reply came.
    EXPECT_TRUE(adserver::runLoopUntil([&] { return finder.connection() == nullptr; }));
}

float PromoTest::heightAboveRest(const kit::AppFinder& finder)
{
    const auto& button = finder.zButton();
    // The y axis points down. At rest the centre lies at half the button's height plus kHopSpace,
    // which gives 0; a centre 5 points higher has a y smaller by 5 and gives 5.
    return button->frame().size.height / 2 + kit::AppFinder::kHopSpace - button->center().y;
}

int PromoTest::hopsWithin(const kit::AppFinder& finder, double seconds)
{
    // The height is sampled every 5 ms, so a hop that started and ended between two samples would
    // not be counted.
    constexpr double kStep = 0.005;
    bool up = heightAboveRest(finder) > 0;
    // A button already in the air counts as one hop. After that only the change from rest to up
    // counts: the samples rest, up, up, rest, up make 2 hops.
    int hops = up ? 1 : 0;
    for (double t = 0; t < seconds; t += kStep) {
        runFor(kStep);
        const bool nowUp = heightAboveRest(finder) > 0;
        if (nowUp && !up) ++hops;
        up = nowUp;
    }
    return hops;
}

} // namespace promotest
