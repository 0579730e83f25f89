#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/promo/AppFinder.h"
#include "platform/ui/AlertView.h"
#include "tests/platform/clients/LoopbackAdServer.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace promotest {

// The world of the finder and the solicitor: a manual clock, an empty data folder with its
// user defaults, the real strings tables with the finder's picture, the shipped settings with
// store hosts of the test's own, a tall phone on OS 6.1, a key window and a log recorder.
class PromoTest : public testsupport::ManualLoopTest {
protected:
    static constexpr const char* kStoreHost = "store.example.net";
    static constexpr const char* kSearchHost = "search.example.net";
    static constexpr const char* kArtist = "brimvale";

    void SetUp() override;
    void TearDown() override;

    // A tall phone with that OS version.
    static void useOS(const std::string& version);
    // Forgets the in-memory user defaults and reads the file again, as a new run would.
    void reopenDefaults();
    static long stored(const std::string& key);
    static void store(const std::string& key, long value);

    // The alert on top, or null.
    static std::shared_ptr<ui::AlertView> topAlert();
    static std::vector<int> alertTags();
    static std::vector<std::string> buttonTitles(const ui::AlertView& alert);
    static const std::vector<std::string>& urlsOpened();
    // The lines logged since the last call, without the application's own "Opening URL" lines.
    std::vector<std::string> takeLog();

    // The maker's web host and message center on the loopback server.
    void serveAppCount(const std::string& body, int status = 200);
    void serveMessageCenter(const std::string& body, int status = 200);
    std::vector<std::string> requests() const { return server.requests(); }

    // The finder as the application delegate makes it on a tall phone.
    std::shared_ptr<kit::AppFinder> makeFinder();
    // Makes the finder, lets its server check go out after 1.0 s and waits until every request
    // it makes has been answered.
    std::shared_ptr<kit::AppFinder> launchFinder();
    void awaitReplies(const kit::AppFinder& finder);

    // How far the finder's button stands above its rest height now (model value).
    static float heightAboveRest(const kit::AppFinder& finder);
    // The hops that begin within the next seconds of the clock, one under way now included.
    int hopsWithin(const kit::AppFinder& finder, double seconds);

    testsupport::TempDir data;
    testsupport::TempDir pictures;
    adserver::LoopbackAdServer server;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

} // namespace promotest
