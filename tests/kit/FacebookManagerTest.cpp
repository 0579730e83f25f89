/*
 * Runs the Facebook manager against a local server that gives canned answers and records the
 * requests it gets. A login is a stored token that the active session opens without any UI, and a
 * publish call can do that opening itself. Requests finish asynchronously, so the tests run the
 * main loop until the manager logs the outcome, and then look at the login state, the alerts and
 * the recorded requests. The bundle, the settings and the active session are shared by the whole
 * process, which is why the info property list is swapped through one helper.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "kit/social/FacebookFeedPost.h"
#include "kit/social/FacebookManager.h"
#include "platform/clients/social/AccessToken.h"
#include "tests/platform/clients/ServiceTestWorld.h"

namespace {

using servicetest::kAppId;

class FacebookManagerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Sends the client's requests to the local server, where the answers set by each test are
        // waiting.
        fnd::Settings::shared().set("social.host", server.host());
        manager = std::make_shared<kit::FacebookManager>();
    }

    // A failed ASSERT leaves just this helper, not the test that called it, so such a test runs on
    // without a login.
    static void storeLogin() { ASSERT_TRUE(social::storeToken({"token-1", 0, {"publish_actions"}})); }
    // Storing the token is not enough to be logged in; the session has to be opened from it as
    // well.
    void logIn()
    {
        storeLogin();
        ASSERT_TRUE(social::Session::activeSession()->openWithoutLoginUI());
    }
    static bool hasStoredLogin() { return std::filesystem::exists(social::storedTokenFile()); }
    void postAndWait(const std::string& message)
    {
        kit::FacebookFeedPost post;
        post.setMessage(message);
        // The search starts behind what is already logged, so the outcome of an earlier post
        // cannot end the wait. With three lines logged before, it starts at index 3.
        const auto before = logLines.size();
        manager->publishToFeed(post);
        ASSERT_TRUE(loopback::runLoopUntil([&] {
            return std::any_of(logLines.begin() + static_cast<long>(before), logLines.end(),
                               [](const auto& line) { return line.rfind("Facebook request returned: ", 0) == 0; });
        }));
    }
    // The bundle is reset and given its directory again so that the rewritten file is used, and
    // the active session is reset so that one made under the earlier info is not carried on.
    void reloadInfo(const std::string& info)
    {
        resources.write("Info.json", info);
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(resources.path());
        social::Session::resetActiveSession();
    }

    // Declared before the manager, and so destroyed after the fixture has let go of its manager.
    loopback::ServiceServer server;
    std::shared_ptr<kit::FacebookManager> manager;
};

struct PermissionsCase {
    const char* value;
    std::vector<std::string> permissions;
};

TEST_F(FacebookManagerTest, PermissionsAreThePropertyListsTextSplitExactlyAtCommas)
{
    // Splitting neither trims nor drops anything. The blank after a comma stays in the second
    // permission, and "a,,b," with its three commas gives four pieces, two of them empty.
    for (const PermissionsCase& c : {PermissionsCase{"publish_actions", {"publish_actions"}},
                                     PermissionsCase{"publish_actions,publish_stream", {"publish_actions", "publish_stream"}},
                                     PermissionsCase{"publish_actions, publish_stream", {"publish_actions", " publish_stream"}},
                                     PermissionsCase{"a,,b,", {"a", "", "b", ""}}}) {
        // The value goes into the JSON text unescaped, so the cases must not contain quotes or
        // backslashes.
        reloadInfo(std::string(R"({"FacebookAppID": "1", "FacebookClientPermissions": ")") + c.value + "\"}");
        EXPECT_EQ(kit::FacebookManager().permissions(), c.permissions) << c.value;
    }
}

TEST_F(FacebookManagerTest, MakingItLogsTheIdAndAMissingPermissionList)
{
    logLines.clear();
    kit::FacebookManager made;
    EXPECT_EQ(logLines, std::vector<std::string>{std::string("Initialized FacebookManager with ") + kAppId + " from info plist"});
    reloadInfo("{}");
    logLines.clear();
    kit::FacebookManager bare;
    EXPECT_TRUE(bare.permissions().empty());
    // The whole log is compared, so this also shows that no "Initialized" line is written when the
    // app id is missing.
    EXPECT_EQ(logLines, std::vector<std::string>{"you did not configure FacebookClientPermissions in your info.plist, so "
                                                 "facebook will run with default permissions"});
    EXPECT_EQ(kit::FacebookManager::clientAppId(), "");
}

TEST_F(FacebookManagerTest, FirstCallersOnManyThreadsGetTheOneManager)
{
    std::vector<std::thread> threads;
    // Sized up front, so each thread writes its own element and needs no lock; the elements are
    // read after the joins.
    std::vector<kit::FacebookManager*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = kit::FacebookManager::sharedFacebook().get(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::set<kit::FacebookManager*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(kit::FacebookManager::sharedFacebook().get(), seen[0]);
    // At most one rather than exactly one, because the shared manager may already have been made
    // earlier in the same process.
    EXPECT_LE(std::count(logLines.begin(), logLines.end(), "Initializing sharedFacebook"), 1);
}

TEST_F(FacebookManagerTest, AFailedPostIsLoggedShownWhenTheClientSaysSoAndLogsOut)
{
    // The two texts go different ways: "message" ends up in the log line and "error_user_msg" in
    // the alert.
    server.answer("/me/feed", {403, R"({"error": {"message": "(#200) permission revoked", "code": 200, "error_user_msg": "Posting is not allowed."}})"});
    logIn();
    postAndWait("hello");
    // The line gives the result first and the error second, with "(null)" for the one that is
    // absent. After a success it stands at the end instead.
    EXPECT_TRUE(logged("Facebook request returned: (null) GraphError(code 200, status 403): (#200) permission revoked"));
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "");
    EXPECT_EQ(alerts[0]->message(), "Posting is not allowed.");
    EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->cancelButtonIndex()), "Dismiss");
    EXPECT_FALSE(manager->isLoggedIn());
    // The stored token goes too, otherwise the next publish would silently log the player in
    // again.
    EXPECT_FALSE(hasStoredLogin());
}

TEST_F(FacebookManagerTest, AFailureTheClientKeepsFromThePlayerLogsOutWithoutAnAlert)
{
    // An empty body brings no text for the player, yet the logout still happens: the alert and the
    // logout do not depend on each other.
    server.answer("/me/feed", {500, ""});
    logIn();
    postAndWait("hello");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(manager->isLoggedIn());
}

TEST_F(FacebookManagerTest, ASuccessfulPostKeepsThePlayerLoggedIn)
{
    server.answer("/me/feed", {200, R"({"id": "1_2"})"});
    logIn();
    postAndWait("hello");
    EXPECT_TRUE(logged(R"(Facebook request returned: {"id":"1_2"} (null))"));
    EXPECT_TRUE(manager->isLoggedIn());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    const auto requests = server.requestsTo("/me/feed");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(loopback::formFields(requests[0].body).at("message"), "hello");
}

TEST_F(FacebookManagerTest, AClosedSessionWithAStoredLoginReopensSilentlyAndPosts)
{
    server.answer("/me/feed", {200, "{}"});
    storeLogin();
    // The stored token alone does not count as a login. It is the publish call below that opens
    // the session.
    EXPECT_FALSE(manager->isLoggedIn());
    postAndWait("silently");
    EXPECT_TRUE(manager->isLoggedIn());
    EXPECT_EQ(server.requestsTo("/me/feed").size(), 1u);
}

TEST_F(FacebookManagerTest, WithoutAnyLoginTheRequestIsDroppedWithoutATrace)
{
    kit::FacebookFeedPost post;
    logLines.clear();
    manager->publishToFeed(post);
    manager->publishScore("1200");
    // Gives a late request or log line time to turn up; without the wait the checks for nothing
    // would prove little.
    runFor(1);
    fnd::RunLoop::main().waitAndRun(0.05);
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(FacebookManagerTest, TwoRequestsUnderWayBothGoOutAndAFailureOfEitherLogsOut)
{
    server.answer("/me/feed", {200, "{}"});
    server.answer("/me/scores", {400, R"({"error": {"message": "bad score", "code": 100}})"});
    logIn();
    kit::FacebookFeedPost post;
    manager->publishToFeed(post);
    manager->publishScore("1200");
    // Counts the outcomes instead of looking for a certain one, as either request may finish
    // first.
    ASSERT_TRUE(loopback::runLoopUntil(
        [&] { return std::count_if(logLines.begin(), logLines.end(), [](const auto& line) { return line.rfind("Facebook request returned", 0) == 0; }) == 2; }));
    EXPECT_EQ(server.requestsTo("/me/feed").size(), 1u);
    const auto scores = server.requestsTo("/me/scores");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(loopback::formFields(scores[0].body), (std::map<std::string, std::string>{{"score", "1200"}}));
    // Holds in both orders: the successful post neither prevents the logout nor undoes it.
    EXPECT_FALSE(manager->isLoggedIn());
}

TEST_F(FacebookManagerTest, OnlyAFailureThatClearsTheTokenLogsOut)
{
    struct Case {
        bool success, suppress, clear, loggedInAfter;
    };
    // The token is dropped only for a failure with the third flag set. The second row has that
    // flag but succeeded and stays logged in, and the last two rows log out whatever the second
    // flag says.
    for (const Case& c : {Case{true, false, false, true}, Case{true, true, true, true}, Case{false, false, false, true},
                          Case{false, true, true, false}, Case{false, false, true, false}}) {
        // Done in each round, since a row that logs out also removes the stored token.
        logIn();
        manager->requestFinishedSuccessfully(c.success, c.suppress, c.clear);
        EXPECT_EQ(manager->isLoggedIn(), c.loggedInAfter) << c.success << c.suppress << c.clear;
    }
}

TEST_F(FacebookManagerTest, ReturningURLsGoToTheClientAndTheDesktopHasNoSystemAccountToRenew)
{
    // The scheme is the app's own, but no login was started in this test, and the answer is
    // expected to be false.
    EXPECT_FALSE(manager->openURL(std::string("fb") + kAppId + "://authorize#access_token=x&state=y", std::nullopt));
    logLines.clear();
    manager->resyncSystemAccount();
    fnd::RunLoop::main().waitAndRun(0.01);
    EXPECT_TRUE(logLines.empty());
}

} // namespace
