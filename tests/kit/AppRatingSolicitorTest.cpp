/*
 * Checks when an app asks to be rated and what each answer leads to. A test stores a usage
 * counter, plays one or more launches and answers the alerts: the first, tagged 888, offers later,
 * no or rate, and rating leads to a second, tagged 999, that asks for praise or criticism. The
 * counter carries the state between launches: it counts up from 0, and -1 means that the asking is
 * over. A launch that asks does not store its count, so an unanswered alert comes back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/promo/AppRatingSolicitor.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "tests/kit/PromoTestSupport.h"

namespace {

using kit::AppRatingSolicitor;

// The first part is the app id that the tests pass to the solicitor, so the two have to change
// together.
constexpr const char* kCounter = "100000002_usage";
constexpr const char* kWebHost = "web.example.net";

class AppRatingSolicitorTest : public promotest::PromoTest {
protected:
    void SetUp() override
    {
        PromoTest::SetUp();
        // Set after the base class has done its set-up, so this is the value that stands.
        fnd::Settings::shared().set("web.host", kWebHost);
    }

    // One launch of the app, as the application delegate conducts it.
    std::shared_ptr<AppRatingSolicitor> launch(std::int32_t count = 8, std::string internalName = "Tavrel")
    {
        reopenDefaults();
        auto solicitor = std::make_shared<AppRatingSolicitor>("100000002", "TAVRO Lite", std::move(internalName), count);
        solicitor->solicitRatingIfNecessary();
        return solicitor;
    }
    // The rating alert of an eighth launch, answered with "rate".
    std::shared_ptr<AppRatingSolicitor> rateAtTheEighthLaunch()
    {
        store(kCounter, 7);
        auto solicitor = launch();
        // Fatal assertions work only in functions returning void, so this one is non-fatal and the
        // null check below guards the dismissal.
        EXPECT_EQ(alertTags(), std::vector<int>{888});
        if (auto alert = topAlert()) alert->dismissWithClickedButtonIndex(2);
        return solicitor;
    }
};

// Launches 1 to 7 each store their number. The eighth reaches 8 and asks, but leaves 7 in the
// defaults, so the launch after it reaches 8 and asks again.
TEST_F(AppRatingSolicitorTest, TheEighthLaunchAsksAndOnlyAnAnswerStoresANewCount)
{
    for (long n = 1; n <= 7; ++n) {
        const auto solicitor = launch();
        EXPECT_TRUE(alertTags().empty()) << "launch " << n;
        EXPECT_EQ(solicitor->currentAppUsageCount(), n);
        reopenDefaults();
        EXPECT_EQ(stored(kCounter), n);
    }
    const auto solicitor = launch();
    const auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 888);
    EXPECT_EQ(alert->title(), "Rate TAVRO Lite");
    EXPECT_EQ(alert->message(), "If you enjoy playing, would you take a moment to rate it? It will not take more than a "
                                "minute. Thanks for your support!");
    // No button is set apart as the cancel button; the indices 0, 1 and 2 follow the order of the
    // titles below.
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string>{"Remind Me Later", "No, Thanks", "Rate It Now"}));
    reopenDefaults();
    EXPECT_EQ(stored(kCounter), 7);

    // The app ends while the alert shows: the next launch asks again.
    ui::AlertView::removeAllAlerts();
    launch();
    EXPECT_EQ(alertTags(), std::vector<int>{888});
}

// Index 0 sets the counter to 0, so the next alert comes eight launches later. Indices 1 and 2
// store -1, and 2 also brings up the second alert at once.
TEST_F(AppRatingSolicitorTest, MaybeLaterCountsAgainFromZeroNoThanksAndRateEndTheAsking)
{
    struct Case {
        int index;
        long counter;
        std::vector<int> alertsAfter;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{1, -1, {}}, Case{2, -1, {999}}}) {
        SCOPED_TRACE(c.index);
        store(kCounter, 7);
        const auto asking = launch();
        ASSERT_EQ(alertTags(), std::vector<int>{888});
        topAlert()->dismissWithClickedButtonIndex(c.index);
        EXPECT_EQ(alertTags(), c.alertsAfter);
        ui::AlertView::removeAllAlerts();
        reopenDefaults();
        EXPECT_EQ(stored(kCounter), c.counter);

        // Eight more launches: maybe later asks at the eighth, the others never.
        for (int n = 1; n <= 8; ++n) {
            const auto solicitor = launch();
            // Counting from 0, the eighth launch reaches 8. From -1 the count does not move, so no
            // number of launches gets there.
            const bool asks = c.counter == 0 && n == 8;
            EXPECT_EQ(alertTags(), asks ? std::vector<int>{888} : std::vector<int>{}) << "launch " << n;
            if (c.counter < 0) {
                EXPECT_EQ(solicitor->currentAppUsageCount(), -1);
            }
        }
        ui::AlertView::removeAllAlerts();
    }
}

TEST_F(AppRatingSolicitorTest, LoveItOpensTheReviewPageHateItTheSupportPage)
{
    struct Case {
        const char* os;
        int index;
        std::string internalName;
        std::string link;
        std::string logLine;
    };
    const std::string review7 = "itms-apps://store.example.net/app/id100000002?mt=8";
    const std::string review6 =
        "http://store.example.net/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=100000002";
    const std::string support = "http://web.example.net/apps/SupportCtr/Support.aspx?appId=Tavrel";
    // The review link depends on the system version, the support link does not. The last case has
    // a space, an ampersand and an equals sign in the name: they are percent-encoded, as a bare
    // ampersand would end the appId parameter early.
    const std::vector<Case> cases = {
        {"7.0", 1, "Tavrel", review7, "Redirecting to '" + review7 + "' for rating submission."},
        {"6.1", 1, "Tavrel", review6, "Redirecting to '" + review6 + "' for rating submission."},
        {"7.0", 0, "Tavrel", support, "Redirecting to '" + support + "' for feedback."},
        {"6.1", 0, "Tav rel&x=1", "http://web.example.net/apps/SupportCtr/Support.aspx?appId=Tav%20rel%26x%3D1",
         "Redirecting to 'http://web.example.net/apps/SupportCtr/Support.aspx?appId=Tav%20rel%26x%3D1' for feedback."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.index));
        ui::Application::shared().reset();
        useOS(c.os);
        store(kCounter, 7);
        const auto solicitor = launch(8, c.internalName);
        topAlert()->dismissWithClickedButtonIndex(2);
        // Answering the first alert has already put up the second, so the top alert is now the one
        // tagged 999.
        const auto loveIt = topAlert();
        ASSERT_TRUE(loveIt);
        EXPECT_EQ(loveIt->tag(), 999);
        EXPECT_EQ(loveIt->title(), "");
        EXPECT_EQ(loveIt->message(), "Do you love TAVRO Lite or could it be better?");
        EXPECT_EQ(loveIt->cancelButtonIndex(), 0);
        EXPECT_EQ(buttonTitles(*loveIt), (std::vector<std::string>{"It Could Be Better", "I Love It"}));
        // Empties the log so that the comparison below sees just the line of the redirect.
        takeLog();
        loveIt->dismissWithClickedButtonIndex(c.index);
        EXPECT_EQ(takeLog(), std::vector<std::string>{c.logLine});
        EXPECT_EQ(urlsOpened(), std::vector<std::string>{c.link});
        EXPECT_TRUE(alertTags().empty());
        reopenDefaults();
        EXPECT_EQ(stored(kCounter), -1);
        EXPECT_EQ(solicitor->currentAppUsageCount(), -1);
    }
}

TEST_F(AppRatingSolicitorTest, WithoutAWebHostTheSupportPageIsNotOpened)
{
    fnd::Settings::shared().set("web.host", "");
    const auto solicitor = rateAtTheEighthLaunch();
    takeLog();
    topAlert()->dismissWithClickedButtonIndex(0);
    EXPECT_TRUE(urlsOpened().empty());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"No web host is set: the support page cannot be opened."});
    // The answer to the first alert had already ended the asking, so a support page that does not
    // open makes no difference to the counter.
    EXPECT_EQ(stored(kCounter), -1);
}

// The launch is counted first and then compared: 0 + 1 reaches a limit of 1, and 5 + 1 is well
// past -3, so reaching the limit is enough and no exact match is needed. A stored -1 wins over any
// of this. The stored value stays as it was, because a launch that asks stores nothing.
TEST_F(AppRatingSolicitorTest, ACountOfOneOrLessAsksAtTheNextCountingLaunch)
{
    struct Case {
        std::int32_t count;
        long stored;
        bool asks;
    };
    for (const Case c : {Case{1, 0, true}, Case{0, 0, true}, Case{-3, 5, true}, Case{1, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.count) + " with " + std::to_string(c.stored));
        store(kCounter, c.stored);
        launch(c.count);
        EXPECT_EQ(alertTags(), c.asks ? std::vector<int>{888} : std::vector<int>{});
        reopenDefaults();
        EXPECT_EQ(stored(kCounter), c.stored);
        ui::AlertView::removeAllAlerts();
    }
}

TEST_F(AppRatingSolicitorTest, AnAlertOfAnotherTagIsIgnored)
{
    store(kCounter, 3);
    const auto solicitor = std::make_shared<AppRatingSolicitor>("100000002", "TAVRO Lite", "Tavrel", 8);
    // Three buttons, so that the indices 0 to 2 tried below all exist, as they do in the rating
    // alert; the tag is what tells the two apart.
    auto other = std::make_shared<ui::AlertView>("", "", solicitor, "Cancel", std::vector<std::string>{"OK", "More"});
    other->setTag(4321);
    other->show();
    // The handler is called directly instead of dismissing the alert, which is why tag 4321 is
    // still showing at the end.
    for (int index : {0, 1, 2}) solicitor->clickedButtonAtIndex(*other, index);
    // The count is the stored 3, not 4: constructing a solicitor reads the counter, and the launch
    // is added by solicitRatingIfNecessary(), which is not called here.
    EXPECT_EQ(solicitor->currentAppUsageCount(), 3);
    EXPECT_EQ(stored(kCounter), 3);
    EXPECT_EQ(alertTags(), std::vector<int>{4321});
    EXPECT_TRUE(urlsOpened().empty());
}

} // namespace
