/*
 * Runs feed posts end to end: the launched delegate sends them to a loopback server, and the tests
 * compare the form fields that arrive and the post time kept in the user defaults. The fixture
 * points the social.host setting at that server before it launches the delegate, and a test that
 * expects a post logs in first. Sending and answering go on while the run loop turns, so a test
 * waits for a known number of posts, or turns the loop briefly before it claims that none came.
 */
#include <gtest/gtest.h>

#include "kit/social/FacebookManager.h"
#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/Session.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/clients/LoopbackServiceServer.h"
#include "util/Util.h"

namespace {

// 6 * 3600 seconds, in the unit of lastPostTime. The cadence cases use it as the exact boundary: a
// gap of 21600 posts, one of 21599 does not.
constexpr std::int32_t kSixHours = 21600;
// Whole strings are compared, so these must match the app's texts to the letter. The cadence test
// accepts any one of them, since the choice varies with the second of the call.
const std::vector<std::string> kStockMessages = {
    "I am matching tiles against the clock in TAVRO Lite. Can you keep up?",
    "TAVRO Lite: find the shape, drag it home, beat the clock. Come and play!",
    "Just finished another round of TAVRO Lite. One more game and then I stop. Maybe.",
};

class PostingTest : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // empty delegate.
        ASSERT_TRUE(server.isRunning());
        // The answer for every test unless it answers the same path again, as the failed post test
        // does.
        server.answer("/me/feed", {200, R"({"id": "1_2"})"});
        fnd::Settings::shared().set("social.host", server.host());
        delegate = launch();
    }

    // The token is stored first because the session is then opened without a login screen that
    // could supply one. A failed assertion leaves only this helper, not the test that called it.
    static void logIn()
    {
        ASSERT_TRUE(social::storeToken({"token-5", 0, {"publish_actions"}}));
        ASSERT_TRUE(social::Session::activeSession()->openWithoutLoginUI());
    }
    // The cast drops the fraction, so all moments within one second give the same value.
    static std::int32_t now() { return static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate()); }
    static void setLastPostTime(std::int32_t seconds)
    {
        fnd::UserDefaults::standard().setObject(std::to_string(seconds), "lastPostTime");
    }
    // Empty when nothing is stored, which getLastPostTime() cannot tell, as it then returns 0.
    static std::optional<std::string> storedLastPostTime() { return fnd::UserDefaults::standard().stringForKey("lastPostTime"); }

    // The feed posts the server has had, as their form fields, once `count` have come.
    std::vector<std::map<std::string, std::string>> posts(std::size_t count)
    {
        // Checked with EXPECT because the function returns a value: if the wait fails, the posts
        // that did come are still returned. There may also be more than `count`, so callers assert
        // the exact size before they index the result.
        EXPECT_TRUE(loopback::runLoopUntil([&] { return server.requestsTo("/me/feed").size() >= count; }));
        std::vector<std::map<std::string, std::string>> fields;
        for (const auto& request : server.requestsTo("/me/feed")) fields.push_back(loopback::formFields(request.body));
        return fields;
    }
    // Turns the loop a little, for requests that should not come.
    void settle()
    {
        // An absence gives no event to wait for, so this is a fixed number of short turns instead
        // of a condition.
        for (int i = 0; i < 5; ++i) fnd::RunLoop::main().waitAndRun(0.01);
    }

    // Members are destroyed in reverse order, so the fixture lets go of the delegate before the
    // server is destroyed.
    loopback::ServiceServer server;
    std::shared_ptr<app::TavrelAppDelegate> delegate;
};

TEST_F(PostingTest, NotLoggedInNothingIsPostedAndNothingChanges)
{
    // Closed explicitly, so that the test does not depend on the state the shared session is in
    // after launch.
    social::Session::activeSession()->close();
    delegate->postToFacebook("New best score!");
    delegate->postToFacebookIfNecessary();
    settle();
    EXPECT_TRUE(server.requests().empty());
    // A post that is not sent must not start the six-hour gap.
    EXPECT_FALSE(storedLastPostTime());
    EXPECT_EQ(delegate->getLastPostTime(), 0);
}

TEST_F(PostingTest, APostCarriesTheMessageTheGamesLinkPictureAndPlayAction)
{
    logIn();
    delegate->postToFacebook("I just set a new best score of 900 points in TAVRO Lite!");
    const auto sent = posts(1);
    ASSERT_EQ(sent.size(), 1u);
    auto fields = sent[0];
    // The actions travel as JSON text inside one form field. They are parsed and compared as a
    // value, then erased, so that the rest can be compared as a whole map in which a missing or an
    // extra field fails.
    const auto actions = nlohmann::json::parse(fields.at("actions"));
    fields.erase("actions");
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"message", "I just set a new best score of 900 points in TAVRO Lite!"},
                          {"link", fnd::Settings::shared().string("social.page")},
                          {"picture", fnd::Settings::shared().string("social.picture")},
                          {"name", ""},
                          {"caption", ""},
                          {"description", "Are you bored?  Stuck somewhere with nothing to do?  We have just the perfect APP for "
                                          "you! TAVRO will probably be one of the MOST INSANELY ADDICTIVE game you will ever play!"},
                      }));
    EXPECT_EQ(actions, nlohmann::json({{"name", "Play"}, {"link", Util::getAppStoreLink(fnd::Settings::shared().string("store.id.lite"))}}));
    // The time of the post is kept, as "%d" text of whole seconds.
    EXPECT_EQ(storedLastPostTime(), std::to_string(now()));
    EXPECT_EQ(delegate->getLastPostTime(), now());
}

// One gap since the last post, and whether a stock message is due after it. A negative gap puts
// the last post into the future.
struct CadenceCase {
    const char* name;
    std::optional<std::int32_t> secondsSinceLastPost; // none: never posted
    bool posts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CadenceCase.
void PrintTo(const CadenceCase& param, std::ostream* out) { *out << param.name; }

class PostingCadenceTest : public PostingTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(PostingCadenceTest, AStockMessageGoesOutAtMostOnceInSixHours)
{
    logIn();
    if (GetParam().secondsSinceLastPost) setLastPostTime(now() - *GetParam().secondsSinceLastPost);
    delegate->postToFacebookIfNecessary();
    if (!GetParam().posts) {
        settle();
        // Looks at requests to all paths, not just the feed: a call that comes too early must not
        // contact the server at all.
        EXPECT_TRUE(server.requests().empty());
        return;
    }
    const auto sent = posts(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(std::find(kStockMessages.begin(), kStockMessages.end(), sent[0].at("message")), kStockMessages.end())
        << sent[0].at("message");
    EXPECT_EQ(delegate->getLastPostTime(), now());
}

// With -100 the stored time lies 100 seconds ahead of now, so the gap is negative, hence below six
// hours, and nothing is sent.
INSTANTIATE_TEST_SUITE_P(Gaps, PostingCadenceTest,
                         ::testing::Values(CadenceCase{"NeverPosted", std::nullopt, true}, CadenceCase{"TenThousandSecondsAgo", 10000, false},
                                           CadenceCase{"OneSecondShortOfSixHours", kSixHours - 1, false},
                                           CadenceCase{"SixHoursAgo", kSixHours, true}, CadenceCase{"DaysAgo", 5 * 86400, true},
                                           CadenceCase{"InTheFuture", -100, false}));

TEST_F(PostingTest, TheStockMessageDependsOnlyOnTheSecondOfTheCall)
{
    logIn();
    // If now() is 1000, the two calls come at 1000.1 and 1000.8, which both cut to 1000.
    backend->clock().setWallTime(static_cast<double>(now()) + 0.1);
    delegate->postToFacebookIfNecessary();
    // Without this the first post's time would hold back the second for six hours.
    fnd::UserDefaults::standard().removeObjectForKey("lastPostTime");
    backend->clock().setWallTime(static_cast<double>(now()) + 0.8); // the same second
    random(); // other draws in between change nothing
    delegate->postToFacebookIfNecessary();
    const auto sent = posts(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("message"), sent[1].at("message"));
}

TEST_F(PostingTest, ThePostTimeIsReadFromItsLeadingDigits)
{
    // Nothing is stored yet, and that reads as 0.
    EXPECT_EQ(delegate->getLastPostTime(), 0);
    fnd::UserDefaults::standard().setObject("612345678xyz", "lastPostTime");
    EXPECT_EQ(delegate->getLastPostTime(), 612345678);
}

TEST_F(PostingTest, AFailedPostLogsThePlayerOutSoTheNextOneIsNotSent)
{
    // Replaces the success answer from SetUp, so it has to come before the post.
    server.answer("/me/feed", {400, R"({"error": {"message": "Session has expired", "code": 190}})"});
    logIn();
    delegate->postToFacebook("first");
    ASSERT_EQ(posts(1).size(), 1u);
    // The request reaches the server before its answer is handled here, so the logout needs a wait
    // of its own after posts(1).
    ASSERT_TRUE(loopback::runLoopUntil([&] { return !kit::FacebookManager::sharedFacebook()->isLoggedIn(); }));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), "Your login has expired. Please log in again.");
    delegate->postToFacebook("second");
    settle();
    EXPECT_EQ(server.requestsTo("/me/feed").size(), 1u);
}

TEST_F(PostingTest, TheNetworkFailureAlert)
{
    delegate->showNetworkFailureAlertView();
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "No Connection");
    EXPECT_EQ(alerts[0]->message(), "The service could not be reached. Please check your Internet connection and try again.");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Dismiss");
}

} // namespace
