/*
 * Launches the app finder with 39 acknowledged apps against a server that lists 40, which makes it
 * ask the message center once. The reply, three fields parted by bars, leads to a promotion alert
 * (tag 1234), a More Games alert (tag 4321) or no alert at all. The player's answer is written to
 * two stored counters, one for the acknowledged apps and one for the declines, and these decide
 * what the next launch does. Tests that launch repeatedly reset the main run loop in between,
 * because it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/promo/AppFinder.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "tests/kit/PromoTestSupport.h"

namespace {

constexpr const char* kAppsCount = "apps_count";
constexpr const char* kNagCount = "nag_count";
// Compared as a whole, so a request with another id or another order of parameters is not counted.
constexpr const char* kRequest = "/MsgCenter/MsgCenter.aspx?app=rerorevare&id=39&promo=y";

// The player acknowledged 39 apps and the maker now lists 40: the message center is asked.
class MessageCenterTest : public promotest::PromoTest {
protected:
    void SetUp() override
    {
        PromoTest::SetUp();
        store(kAppsCount, 39);
        store(kNagCount, 0);
        serveAppCount("40");
    }
    // Counts since the start of the test, so a caller with several launches has to compare with an
    // earlier count.
    std::size_t messageCenterRequests() const
    {
        const auto made = requests();
        return static_cast<std::size_t>(std::count(made.begin(), made.end(), kRequest));
    }
};

struct ReplyCase {
    const char* name;
    int status;
    std::string body;
    int alertTag; // 0: none
    std::string title;
    std::string message;
    // Is -1 when there is no app to promote, whether the reply said so or was unusable. An id that
    // is no number gives 0 and still brings the promotion alert.
    std::int32_t promoAppId;
};

TEST_F(MessageCenterTest, TheRepliesFieldsMakeThePromotionOrNothing)
{
    // A usable reply has status 200 and exactly three fields. Each <br/> becomes a line break and
    // one more is added at the end, so an empty text gives "\n". Blanks are cut only at the ends
    // of the whole reply: "  Title | a <br/>b |  88 \r\n" keeps the blank after "Title" and those
    // around the text, and the id is still read as 88.
    const std::vector<ReplyCase> cases = {
        {"three lines", 200, "Bonus Game|Try it<br/>now<br/>for free|123", 1234, "Bonus Game", "Try it\nnow\nfor free\n", 123},
        {"one line", 200, "Title|Just one line|77", 1234, "Title", "Just one line\n", 77},
        {"no text", 200, "Title||77", 1234, "Title", "\n", 77},
        {"only the whole reply is trimmed", 200, "  Title | a <br/>b |  88 \r\n", 1234, "Title ", " a \nb \n", 88},
        {"a store id that is no number", 200, "Title|Text|abc", 1234, "Title", "Text\n", 0},
        {"nothing to promote", 200, "Title|Text|-1", 4321, "More Games",
         "Would you like to see more games from Brimvale, Inc.?", -1},
        {"an error", 200, "ERROR!!!", 0, "", "", -1},
        {"two fields", 200, "Title|Text", 0, "", "", -1},
        {"four fields", 200, "Title|Text|12|34", 0, "", "", -1},
        {"an empty reply", 200, "", 0, "", "", -1},
        {"an error page", 500, "Title|Text|12", 0, "", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = messageCenterRequests();
        serveMessageCenter(c.body, c.status);
        const auto finder = launchFinder();
        EXPECT_EQ(messageCenterRequests(), before + 1); // for the acknowledged count, not the server's
        EXPECT_EQ(finder->promoAppId(), c.promoAppId);
        const auto alert = topAlert();
        if (c.alertTag == 0) {
            EXPECT_EQ(alert, nullptr);
            // Without an alert the finder keeps hopping; with one it is paused, as the other
            // branch checks.
            EXPECT_GE(hopsWithin(*finder, 4.0), 6); // the hops go on
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alertTags(), std::vector<int>{c.alertTag});
            EXPECT_EQ(alert->title(), c.title);
            EXPECT_EQ(alert->message(), c.message);
            EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string>{"Not Now", "Show Me"}));
            EXPECT_TRUE(finder->paused());
        }
        reopenDefaults();
        // An alert that nobody has answered changes neither counter, so the next case starts from
        // the same 39 and 0.
        EXPECT_EQ(stored(kAppsCount), 39);
        EXPECT_EQ(stored(kNagCount), 0);
        // Alerts and the run loop outlive the finder, and a leftover alert would be taken for the
        // next case's.
        ui::AlertView::removeAllAlerts();
        fnd::RunLoop::main().reset();
    }
}

TEST_F(MessageCenterTest, ShowMeAcknowledgesAndOpensThePromotedAppNotNowCountsADeclineOnly)
{
    serveMessageCenter("Bonus Game|Try it|123");
    {
        const auto finder = launchFinder();
        ASSERT_EQ(alertTags(), std::vector<int>{1234});
        // Button 0 is "Not Now" and button 1 is "Show Me".
        topAlert()->dismissWithClickedButtonIndex(0);
        EXPECT_TRUE(urlsOpened().empty());
        reopenDefaults();
        EXPECT_EQ(stored(kAppsCount), 39);
        EXPECT_EQ(stored(kNagCount), 1);
        // Because the count stays at 39, the next launch sees a difference from 40 again and asks
        // once more.
        EXPECT_EQ(finder->currentAppCount(), 39);
    }
    fnd::RunLoop::main().reset();
    {
        const auto finder = launchFinder();
        ASSERT_EQ(alertTags(), std::vector<int>{1234});
        topAlert()->dismissWithClickedButtonIndex(1);
        EXPECT_EQ(urlsOpened(), std::vector<std::string>{
                                    "http://store.example.net/WebObjects/MZStore.woa/wa/viewSoftware?id=123&mt=8"});
        reopenDefaults();
        EXPECT_EQ(stored(kAppsCount), 40);
        // Back from 1: accepting also wipes the earlier decline.
        EXPECT_EQ(stored(kNagCount), 0);
        EXPECT_EQ(finder->currentAppCount(), 40);
    }
}

TEST_F(MessageCenterTest, EitherAnswerToTheMoreGamesAlertInsteadOfAPromotionAcknowledges)
{
    serveMessageCenter("Title|Text|-1");
    // Starts with one decline, so that the 0 after the first answer shows a reset and not an
    // untouched value.
    store(kNagCount, 1);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // The previous answer acknowledged 40, and with no difference left the second round would
        // get no alert.
        store(kAppsCount, 39);
        const auto finder = launchFinder();
        ASSERT_EQ(alertTags(), std::vector<int>{4321});
        topAlert()->dismissWithClickedButtonIndex(index);
        reopenDefaults();
        EXPECT_EQ(stored(kAppsCount), 40);
        EXPECT_EQ(stored(kNagCount), 0);
        fnd::RunLoop::main().reset();
    }
}

TEST_F(MessageCenterTest, DeclinedTwiceTheThirdLaunchAcknowledgesWithoutAsking)
{
    serveMessageCenter("Bonus Game|Try it|123");
    // The declines go from 0 to 1 and then to 2. The third launch finds 2, shows nothing, stores
    // 40 as acknowledged and sets the declines back to 0.
    for (long launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        reopenDefaults();
        const auto finder = launchFinder();
        if (launch < 3) {
            ASSERT_EQ(alertTags(), std::vector<int>{1234});
            topAlert()->dismissWithClickedButtonIndex(0);
            EXPECT_EQ(stored(kNagCount), launch);
            EXPECT_EQ(stored(kAppsCount), 39);
        } else {
            EXPECT_TRUE(alertTags().empty());
            EXPECT_EQ(stored(kNagCount), 0);
            EXPECT_EQ(stored(kAppsCount), 40);
            EXPECT_GE(hopsWithin(*finder, 4.0), 6); // until the player taps
        }
        fnd::RunLoop::main().reset();
    }
    // Two requests for three launches: the third one settles the matter without contacting the
    // message center.
    EXPECT_EQ(messageCenterRequests(), 2u);
}

TEST_F(MessageCenterTest, WithoutAMessageCenterHostNothingIsAskedAndTheHopsGoOn)
{
    fnd::Settings::shared().set("msgcenter.host", "");
    serveMessageCenter("Bonus Game|Try it|123");
    const auto finder = launchFinder();
    // The full list is compared: the app count is still fetched, and nothing follows it.
    EXPECT_EQ(requests(), std::vector<std::string>{"/apps/AppFinder.txt"});
    EXPECT_TRUE(alertTags().empty());
    EXPECT_EQ(stored(kNagCount), 0);
    EXPECT_GE(hopsWithin(*finder, 4.0), 6);
}

TEST_F(MessageCenterTest, TheInternalNameCannotChangeTheQuery)
{
    serveMessageCenter("ERROR!!!");
    // Created directly, since the test needs its own internal name with characters that mean
    // something in a query.
    const auto finder = kit::AppFinder::create({0, 0, 320, 568}, {10, 5}, "a&id=1 b", 2);
    runFor(1.0);
    awaitReplies(*finder);
    // The & becomes %26, the = becomes %3D and the blank %20, so the name stays a single value and
    // cannot add a second id before the real one.
    EXPECT_EQ(requests().back(), "/MsgCenter/MsgCenter.aspx?app=a%26id%3D1%20b&id=39&promo=y");
}

} // namespace
