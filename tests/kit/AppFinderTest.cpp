/*
 * Checks the button that advertises the maker's other apps: where it stands, how it hops, and what
 * it does with the app count from the server. A typical test stores an acknowledged count and a
 * nag count, tells the loopback server what to reply, launches a finder and then looks at stored
 * values, alerts, requests and hops. Time moves when a test runs the loop, so hop timing can be
 * checked to a hundredth of a second. Tests that loop over cases clear alerts and the run loop
 * after each one, so that no pending call reaches the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/promo/AppFinder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "tests/kit/PromoTestSupport.h"
#include "tests/support/RefusedHostValues.h"

namespace {

using kit::AppFinder;

constexpr const char* kAppsCount = "apps_count";
constexpr const char* kNagCount = "nag_count";
constexpr const char* kSearchLink =
    "http://search.example.net/WebObjects/MZSearch.woa/wa/search?term=Brimvale%2C%20Inc.&media=software";
constexpr const char* kArtistLink = "itms-apps://store.example.net/apps/brimvale";

class AppFinderTest : public promotest::PromoTest {};

// The frame follows from the container's size, the offset and the picture: 320 - 10 - 60 = 250
// across and 568 - 5 - 80 = 483 down, where 80 is the picture's 60 points and the 20 kept for
// hops.
TEST_F(AppFinderTest, StandsAtTheContainersBottomRightAndAsksTheServerOneSecondLater)
{
    store(kAppsCount, 7);
    serveAppCount("7");
    // The container's origin is not used: only its size places the finder.
    const auto finder = AppFinder::create({100, 200, 320, 568}, {10, 5}, "rerorevare", 2);

    // The picture is 60 x 60 points; 20 points above it are kept free for the hops.
    EXPECT_EQ(finder->frame(), (ui::Rect{250, 483, 60, 80}));
    const auto& button = finder->zButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), finder);
    EXPECT_EQ(button->frame(), (ui::Rect{0, 20, 60, 60}));
    ASSERT_TRUE(button->imageForState(ui::ControlState::Normal));
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->name(), "AppFinder.png");
    EXPECT_EQ(button->imageForState(ui::ControlState::Highlighted), button->imageForState(ui::ControlState::Normal));
    EXPECT_TRUE(button->showsTouchWhenHighlighted());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(finder->searchTerm(), "Brimvale, Inc.");
    EXPECT_EQ(finder->encodedSearchTerm(), "Brimvale%2C%20Inc.");
    EXPECT_EQ(finder->currentAppCount(), 7);
    // No reply has come yet: the server's count starts out equal to the stored one, so there is
    // nothing new to report.
    EXPECT_EQ(finder->serverAppCount(), 7);
    EXPECT_EQ(finder->jumpCounter(), 2);
    EXPECT_TRUE(finder->origOrientation());
    EXPECT_FALSE(finder->paused());
    EXPECT_EQ(finder->promoAppId(), -1);
    EXPECT_EQ(finder->nagCount(), 2);
    EXPECT_EQ(finder->internalAppName(), "rerorevare");

    // The two runs add up to one second; the connection must be missing just before that moment
    // and present at it.
    runFor(0.99);
    EXPECT_EQ(finder->connection(), nullptr);
    runFor(0.01);
    EXPECT_NE(finder->connection(), nullptr);
    // Called while the first request is under way, it returns false, and the single request found
    // below shows that it sent no second one.
    EXPECT_FALSE(finder->checkServerForPromo());
    awaitReplies(*finder);
    EXPECT_EQ(requests(), std::vector<std::string>{"/apps/AppFinder.txt"});
    EXPECT_EQ(heightAboveRest(*finder), 0); // 7 is nothing new
}

TEST_F(AppFinderTest, WithoutItsPictureTheButtonHasNoSizeAndAllElseRuns)
{
    // Takes away the pictures of the fixture, cached ones too, so that the button's image cannot
    // be found.
    fnd::Bundle::main().reset();
    media::Image::clearCache();
    fnd::Bundle::main().addResourceDirectory(std::filesystem::path(TAVRO_SOURCE_DIR) / "resources");
    serveAppCount("40");
    const auto finder = makeFinder();
    // What is left of the height is the 20 points of room for the hops.
    EXPECT_EQ(finder->frame().size, (ui::Size{0, 20}));
    EXPECT_EQ(finder->zButton()->frame(), (ui::Rect{0, 20, 0, 0}));
    runFor(1.0);
    awaitReplies(*finder);
    EXPECT_EQ(finder->serverAppCount(), 40);
    // With no count stored, the finder stores one less than the server's, 40 - 1 = 39, so that one
    // app counts as new.
    EXPECT_EQ(stored(kAppsCount), 39);
}

// What is expected in the four seconds after the reply: rest, a single hop, or hopping that goes
// on.
enum class Hops { None, One, Continue };

struct AppCountCase {
    const char* name;
    // Empty means that the key is missing from the defaults, which is not the same case as a
    // stored zero.
    std::optional<long> storedApps;
    long storedNag;
    int status;
    std::string body;
    long appsAfter;
    long nagAfter;
    // The count the finder holds after the reply. A reply that is refused or not above the stored
    // count leaves it at the stored value.
    std::int32_t serverCount;
    std::vector<int> alerts;
    bool asksMessageCenter;
    Hops hops;
};

// With 39 acknowledged, a reply of 42 or 45 brings the alert and a single hop. 41 below the nag
// limit asks the message center and keeps hopping, while 40 at the limit is stored at once and
// sets the nag count back to 0. Replies that are lower, malformed or sent with an error status
// change nothing.
TEST_F(AppFinderTest, TheServersCountAgainstTheAcknowledgedOneDecidesWhatHappens)
{
    const std::vector<AppCountCase> cases = {
        {"first launch", std::nullopt, 0, 200, "40", 39, 0, 40, {}, false, Hops::Continue},
        {"gap of six", 39, 1, 200, "45", 39, 1, 45, {4321}, false, Hops::One},
        {"gap of one at the nag limit", 39, 2, 200, "40", 40, 0, 40, {}, false, Hops::Continue},
        {"gap of two below the nag limit", 39, 1, 200, "41", 39, 1, 41, {}, true, Hops::Continue},
        {"nothing new", 39, 0, 200, "39", 39, 0, 39, {}, false, Hops::None},
        {"fewer than acknowledged", 39, 0, 200, "12", 39, 0, 39, {}, false, Hops::None},
        {"spaces and a line end", 39, 0, 200, "  42\r\n", 39, 0, 42, {4321}, false, Hops::One},
        {"letters on a first launch", std::nullopt, 0, 200, "abc", 0, 0, 0, {}, false, Hops::None},
        {"a negative count", 39, 0, 200, "-5", 39, 0, 39, {}, false, Hops::None},
        {"an error page", 39, 0, 404, "404 Not Found", 39, 0, 39, {}, false, Hops::None},
        {"a server failure", 39, 0, 500, "45", 39, 0, 39, {}, false, Hops::None},
        {"an empty reply", 39, 0, 200, "", 39, 0, 39, {}, false, Hops::None},
        {"no UTF-8 text", 39, 0, 200, "45\xff", 39, 0, 39, {}, false, Hops::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a count behind, which would spoil the cases that need
        // none.
        fnd::UserDefaults::standard().removeObjectForKey(kAppsCount);
        if (c.storedApps) store(kAppsCount, *c.storedApps);
        store(kNagCount, c.storedNag);
        serveAppCount(c.body, c.status);
        // The server's list of requests grows from case to case, so the requests of this one are
        // those after this position.
        const std::size_t before = requests().size();

        const auto finder = launchFinder();
        reopenDefaults();
        EXPECT_EQ(stored(kAppsCount), c.appsAfter);
        EXPECT_EQ(stored(kNagCount), c.nagAfter);
        EXPECT_EQ(finder->serverAppCount(), c.serverCount);
        EXPECT_EQ(finder->currentAppCount(), c.storedApps.value_or(0)); // only an answer acknowledges
        EXPECT_EQ(alertTags(), c.alerts);
        std::vector<std::string> expected{"/apps/AppFinder.txt"};
        if (c.asksMessageCenter) expected.push_back("/MsgCenter/MsgCenter.aspx?app=rerorevare&id=39&promo=y");
        const auto made = requests();
        EXPECT_EQ(std::vector<std::string>(made.begin() + static_cast<long>(before), made.end()), expected);

        const int hops = hopsWithin(*finder, 4.0);
        switch (c.hops) {
        case Hops::None: EXPECT_EQ(hops, 0); break;
        case Hops::One: EXPECT_EQ(hops, 1); break;
        // A cycle lasts 1.8 s, so hops start at 0, 0.45, 0.75, 1.8, 2.25, 2.55 and 3.6 s: at least
        // six fit into four seconds, even without the one already under way.
        case Hops::Continue: EXPECT_GE(hops, 6); break;
        }
        // Both hold state beyond this finder's life: an alert left here would show up in the next
        // case's tags, and a pending call could still run.
        ui::AlertView::removeAllAlerts();
        fnd::RunLoop::main().reset();
    }
}

TEST_F(AppFinderTest, WithoutAWebHostNoRequestGoesOut)
{
    fnd::Settings::shared().set("web.host", "");
    store(kAppsCount, 39);
    serveAppCount("45");
    const auto finder = launchFinder();
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(alertTags().empty());
    // With no reply the count stays at the stored 39, although the server had 45 ready.
    EXPECT_EQ(finder->serverAppCount(), 39);
}

TEST_F(AppFinderTest, AWebOrMessageCenterHostOfMoreThanAHostAndPortSendsNoRequestThere)
{
    const std::string working = server.host();
    for (const char* key : {"web.host", "msgcenter.host"}) {
        for (const auto& [what, value] : testsupport::refusedHostValues(working)) {
            SCOPED_TRACE(std::string(key) + ": " + what);
            // Both hosts are made valid first and one is then overwritten, so the outcome can be
            // put down to the setting named by the key.
            fnd::Settings::shared().set("web.host", working);
            fnd::Settings::shared().set("msgcenter.host", working);
            fnd::Settings::shared().set(key, value);
            // One app more than acknowledged: the message center is asked after the count.
            store(kAppsCount, 39);
            store("nag_count", 0);
            serveAppCount("40");
            const std::size_t before = requests().size();
            const auto finder = launchFinder();
            const std::vector<std::string> all = requests();
            const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
            // Without a web host nothing is asked; without a message center only the app count.
            EXPECT_EQ(sent.size(), std::string(key) == "web.host" ? 0u : 1u);
            // No part of a refused value may turn up in a request that does reach the server.
            for (const auto& request : sent) EXPECT_EQ(request.find("evil"), std::string::npos) << request;
            const auto lines = takeLog();
            // Searching from position 0 and comparing with 0 makes this a prefix test; the text
            // after the colon is left open because it differs with the value.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.rfind(std::string("The setting ") + key + " is refused (only a host and an optional port are read): ", 0) == 0;
            })) << (lines.empty() ? std::string("nothing logged") : lines.front());
            ui::AlertView::removeAllAlerts();
            fnd::RunLoop::main().reset();
        }
    }
}

// The height read is the target of the movement under way, not a point along it: it is 0 from the
// start of the fall at 0.3 s, though the fall ends at 0.45 s. The samples lie close to either side
// of the changes, and the last two belong to the second cycle, which starts at 1.8 s and has its
// second hop at 2.25 s.
TEST_F(AppFinderTest, HopsInCyclesOfThreeFallingHeights)
{
    serveAppCount("40");
    const auto finder = launchFinder();
    // Times after the reply and the height above rest then: up 20 points in 0.3 s, down in
    // 0.15 s, up 15 in 0.2 s, down in 0.1 s, up 10 in 0.15 s, down in 0.1 s, a rest of 0.8 s.
    const std::vector<std::pair<double, float>> samples = {
        {0.0, 20}, {0.29, 20}, {0.31, 0}, {0.44, 0}, {0.46, 15}, {0.64, 15}, {0.66, 0},
        {0.75, 0}, {0.76, 10}, {0.90, 10}, {0.92, 0}, {1.70, 0}, {1.81, 20}, {2.26, 15},
    };
    double at = 0;
    for (const auto& [time, height] : samples) {
        // The sample times count from the reply while runFor() takes a duration, hence the
        // difference to the sample before.
        runFor(time - at);
        at = time;
        EXPECT_FLOAT_EQ(heightAboveRest(*finder), height) << "at " << time << " s";
    }
    EXPECT_EQ(finder->zButton()->center().x, 30); // only the height changes
}

// Declining and accepting differ in the log line and the opened link. In both cases the server's
// 45 becomes the acknowledged count, the nag count returns to 0 and the hopping ends.
TEST_F(AppFinderTest, EitherAnswerToTheMoreGamesAlertAcknowledgesTheServersCount)
{
    struct Case {
        int index;
        std::vector<std::string> log;
        std::vector<std::string> urls;
    };
    const std::vector<Case> cases = {
        {0, {"cancelled related products"}, {}},
        {1, {"show related products", std::string("Redirecting to '") + kSearchLink + "' for related products."}, {kSearchLink}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Forgets the links opened by the case before, so that each case compares its own.
        ui::Application::shared().reset();
        store(kAppsCount, 39);
        store(kNagCount, 1);
        serveAppCount("45");
        const auto finder = launchFinder();
        const auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), 4321);
        EXPECT_EQ(alert->title(), "More Games");
        EXPECT_EQ(alert->message(), "Would you like to see more games from Brimvale, Inc.?");
        EXPECT_EQ(alert->message(), finder->getMoreGamesPrompt());
        EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string>{"Not Now", "Show Me"}));
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_TRUE(finder->paused());

        takeLog();
        ASSERT_TRUE(alert->dismissWithClickedButtonIndex(c.index));
        EXPECT_EQ(takeLog(), c.log);
        EXPECT_EQ(urlsOpened(), c.urls);
        EXPECT_EQ(finder->currentAppCount(), 45);
        reopenDefaults();
        EXPECT_EQ(stored(kAppsCount), 45);
        EXPECT_EQ(stored(kNagCount), 0);
        // The longest hop takes 0.3 + 0.15 = 0.45 s, so half a second is enough for it to finish.
        runFor(0.5); // the hop under way comes down, and no other follows
        EXPECT_EQ(heightAboveRest(*finder), 0);
        EXPECT_EQ(hopsWithin(*finder, 3.0), 0);
        fnd::RunLoop::main().reset();
    }
}

// The tap brings up the alert with no time run, while the server's count still equals the stored
// 39. Answering it therefore stores 39 again, and the later reply of 45 is still 6 ahead and
// brings the alert back, now without hops.
TEST_F(AppFinderTest, ATapBeforeTheReplyStopsTheHopsButNotTheAlert)
{
    store(kAppsCount, 39);
    store(kNagCount, 1);
    serveAppCount("45");
    const auto finder = makeFinder();
    finder->zButton()->sendActions();
    ASSERT_EQ(alertTags(), std::vector<int>{4321});
    topAlert()->dismissWithClickedButtonIndex(0); // acknowledges the old count
    EXPECT_EQ(stored(kAppsCount), 39);
    EXPECT_EQ(stored(kNagCount), 0);

    runFor(1.0);
    awaitReplies(*finder);
    EXPECT_EQ(finder->serverAppCount(), 45);
    EXPECT_EQ(alertTags(), std::vector<int>{4321}); // a gap of six asks again
    EXPECT_EQ(hopsWithin(*finder, 3.0), 0);
}

TEST_F(AppFinderTest, FindAppsOpensTheMakersAppListWithoutAskingOrAcknowledging)
{
    struct Case {
        const char* os;
        const char* link;
    };
    // Version 10.0 is there because it sorts before 7.0 as text: it gets the newer link only if
    // versions are compared as numbers.
    for (const Case c : {Case{"6.1", kSearchLink}, Case{"7.0", kArtistLink}, Case{"10.0", kArtistLink}}) {
        SCOPED_TRACE(c.os);
        ui::Application::shared().reset();
        // Comes before the finder is made, so the version is in place whenever the finder reads
        // it.
        useOS(c.os);
        store(kAppsCount, 39);
        store(kNagCount, 1);
        const auto finder = makeFinder();
        EXPECT_EQ(finder->getMoreGamesLink(), c.link);
        takeLog();
        finder->findApps();
        EXPECT_EQ(takeLog(), std::vector<std::string>{std::string("Redirecting to '") + c.link + "' for related products."});
        EXPECT_EQ(urlsOpened(), std::vector<std::string>{c.link});
        EXPECT_TRUE(alertTags().empty());
        EXPECT_FALSE(finder->paused());
        EXPECT_EQ(stored(kAppsCount), 39);
        EXPECT_EQ(stored(kNagCount), 1);
        fnd::RunLoop::main().reset();
    }
}

TEST_F(AppFinderTest, PausingRestsTheButtonAtOnceAndResumingHopsASecondLater)
{
    serveAppCount("40");
    const auto finder = launchFinder();
    // Stops within the first rise of 0.3 s, so the pause below has a raised button to bring down.
    runFor(0.1);
    ASSERT_GT(heightAboveRest(*finder), 0);
    finder->pauseJumpIfNecessary();
    EXPECT_EQ(heightAboveRest(*finder), 0);
    // No delayed call may be left for the finder, or a hop would start in spite of the pause.
    EXPECT_EQ(fnd::RunLoop::main().pendingCallCount(finder.get()), 0u);
    EXPECT_EQ(hopsWithin(*finder, 3.0), 0);

    finder->resumeJumpIfNecessary();
    EXPECT_FALSE(finder->paused());
    // The two windows follow each other and meet at 0.99 s, so the single hop starts between 0.99
    // and 1.01 s after resuming.
    EXPECT_EQ(hopsWithin(*finder, 0.99), 0);
    EXPECT_EQ(hopsWithin(*finder, 0.02), 1);
}

// Upright, the center is 320 - 10 - 30 = 280 and 460 - 5 - 40 = 415. Turned, the container counts
// as 480 by 300, with 20 points moved from one side to the other, which gives 440 and 235. A
// second call leads back to the exact starting point, so each call switches the orientation.
TEST_F(AppFinderTest, RotatingPlacesTheFinderForTheTurnedContainerAndBack)
{
    const auto finder = AppFinder::create({0, 20, 320, 460}, {10, 5}, "rerorevare", 2);
    const ui::Point upright = finder->center();
    EXPECT_EQ(upright, (ui::Point{280, 415}));
    finder->rotateWithOffset({10, 5});
    EXPECT_FALSE(finder->origOrientation());
    EXPECT_EQ(finder->center(), (ui::Point{460 + 20 - 30 - 10, 320 - 20 - 40 - 5}));
    finder->rotateWithOffset({10, 5});
    EXPECT_TRUE(finder->origOrientation());
    EXPECT_EQ(finder->center(), upright);
}

} // namespace
