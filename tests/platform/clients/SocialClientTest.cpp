/*
 * Follows a login to the social network from the button to the login page, back through the return
 * URL and into the stored token, and then tests the graph requests made with it. No page is really
 * opened: the tests read the URL that the application recorded, take the state from it and hand a
 * return URL to the session themselves. Graph requests go to a loopback server, and send() turns
 * the loop until the answer is in. The active session is process-wide; resetting it plays a new
 * run, which can only find the login again through the token file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/GraphRequest.h"
#include "platform/clients/social/LoginView.h"
#include "platform/clients/social/Session.h"
#include "platform/ui/DataFolderFile.h"
#include "tests/platform/clients/ServiceTestWorld.h"
#include "tests/support/TempDir.h"

namespace {

using servicetest::kAppId;

// Easy to recognize, because the tests search the log and the request target for it, where it must
// not turn up.
constexpr const char* kToken = "EAAB-secret-token";

std::map<std::string, std::string> queryOf(const std::string& url)
{
    const auto question = url.find('?');
    return question == std::string::npos ? std::map<std::string, std::string>{} : loopback::formFields(url.substr(question + 1));
}

// The mask keeps the nine permission bits and drops the file type, so a regular file's mode
// 0100600 becomes 0600. stat follows links, so a link reports the permissions of its target.
unsigned permissionsOf(const std::filesystem::path& file)
{
    struct stat info{};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

class SocialClientTest : public servicetest::ServiceTest {
protected:
    // Starts a login through the login button and answers the state the login page was given.
    std::string startLogin(const std::shared_ptr<social::LoginView>& button)
    {
        button->sendActions();
        const auto& opened = ui::Application::shared().openedURLs();
        // An empty state tells the caller that no page was opened, as happens without a host.
        if (opened.empty()) return {};
        return queryOf(opened.back())["state"];
    }
    static std::string returnURL(const std::string& fragment) { return std::string("fb") + kAppId + "://authorize#" + fragment; }

    // Looked up anew on each call, so that after resetActiveSession() a test does not go on using
    // the earlier object.
    std::shared_ptr<social::Session> session() const { return social::Session::activeSession(); }

    // Writes the token file without any login. The session stays closed until openWithoutLoginUI()
    // or a new login button reads the file. The tests that need no expiry use the default date of
    // 0, and such a login opens.
    void storeLogin(double expirationDate = 0)
    {
        ASSERT_TRUE(social::storeToken({kToken, expirationDate, {"publish_actions"}}));
    }

    // Sends a request and turns the loop until it answers.
    struct Answer {
        nlohmann::json result;
        std::optional<social::GraphError> error;
        bool answered = false;
    };
    Answer send(const std::string& path, const social::GraphParameters& params, const std::string& method = "POST")
    {
        Answer answer;
        // The callback copies into the local answer, which is why the loop is turned here until
        // the callback has run.
        social::GraphRequest::start(*session(), path, params, method, [&](const nlohmann::json& result, const std::optional<social::GraphError>& error) {
            answer.result = result;
            answer.error = error;
            answer.answered = true;
        });
        // As with the push client, the answer must come on a later turn, even when the request
        // fails before connecting.
        EXPECT_FALSE(answer.answered) << "answered inside start";
        EXPECT_TRUE(loopback::runLoopUntil([&] { return answer.answered; }));
        return answer;
    }
};

TEST_F(SocialClientTest, TheLoginButtonSendsThePlayerToTheLoginPageAndTheReturnOpensTheSession)
{
    fnd::Settings::shared().set("social.host", "graph.example.net");
    const auto button = social::LoginView::create({"publish_actions", " publish_stream"}, social::DefaultAudience::Everyone);
    EXPECT_EQ(button->frame(), (ui::Rect{{0, 0}, social::LoginView::kSize}));
    EXPECT_EQ(button->currentTitle(), "Log In");
    const std::string state = startLogin(button);
    // The state ties a return URL to the login that was started, so the return further down has to
    // repeat it.
    ASSERT_EQ(state.size(), 32u);
    const std::string page = ui::Application::shared().openedURLs().back();
    // rfind with position 0 can match only at the start, which makes this a prefix check. The
    // setting holds a bare host name, and the page address gets https in front of it.
    EXPECT_EQ(page.rfind("https://graph.example.net/dialog/oauth?", 0), 0u) << page;
    auto query = queryOf(page);
    EXPECT_EQ(query["client_id"], kAppId);
    EXPECT_EQ(query["redirect_uri"], std::string("fb") + kAppId + "://authorize");
    // The permissions are joined with a bare comma. The space comes from the second entry, "
    // publish_stream", which is passed on as it was given.
    EXPECT_EQ(query["scope"], "publish_actions, publish_stream");
    EXPECT_EQ(query["default_audience"], "everyone");
    EXPECT_EQ(query["response_type"], "token");
    EXPECT_FALSE(session()->isOpen());

    EXPECT_TRUE(session()->handleOpenURL(returnURL(std::string("access_token=") + kToken + "&expires_in=3600&state=" + state), std::nullopt));
    ASSERT_TRUE(session()->isOpen());
    EXPECT_EQ(session()->accessToken()->token, kToken);
    // The reply gives a lifetime in seconds, but an absolute date is kept: now plus 3600.
    EXPECT_DOUBLE_EQ(session()->accessToken()->expirationDate, fnd::timeIntervalSinceReferenceDate() + 3600);
    // The return URL names no permissions, so these are the ones the button asked for, leading
    // space included.
    EXPECT_EQ(session()->accessToken()->permissions, (std::vector<std::string>{"publish_actions", " publish_stream"}));
    EXPECT_EQ(button->currentTitle(), "Log Out");
    EXPECT_EQ(permissionsOf(social::storedTokenFile()), 0600u);
    EXPECT_FALSE(loggedContaining(kToken));

    // A tap while logged in logs out and forgets the stored login.
    button->sendActions();
    EXPECT_FALSE(session()->isOpen());
    EXPECT_EQ(button->currentTitle(), "Log In");
    EXPECT_FALSE(std::filesystem::exists(social::storedTokenFile()));
}

TEST_F(SocialClientTest, ReturnsThatTheApplicationDidNotAskForAreNotHandled)
{
    fnd::Settings::shared().set("social.host", "graph.example.net");
    const auto button = social::LoginView::create({"publish_actions"}, social::DefaultAudience::Everyone);
    // No login under way.
    EXPECT_FALSE(session()->handleOpenURL(returnURL("access_token=stolen&state=abc"), std::nullopt));
    const std::string state = startLogin(button);
    struct Case {
        std::string url;
        bool handled;
    };
    // Each address carries the right state and is refused for one other reason: a foreign
    // application id in the scheme, https as the scheme, or a place other than authorize.
    for (const Case& probe : {Case{"fb999://authorize#access_token=x&state=" + state, false},
                              Case{"https://graph.example.net/authorize#access_token=x&state=" + state, false},
                              Case{std::string("fb") + kAppId + "://other#access_token=x&state=" + state, false}}) {
        EXPECT_EQ(session()->handleOpenURL(probe.url, std::nullopt), probe.handled) << probe.url;
    }
    // A wrong state uses the pending login up: the right one afterwards is refused as well.
    EXPECT_FALSE(session()->handleOpenURL(returnURL("access_token=x&state=0123"), std::nullopt));
    EXPECT_FALSE(session()->handleOpenURL(returnURL("access_token=x&state=" + state), std::nullopt));
    EXPECT_FALSE(session()->isOpen());
    EXPECT_FALSE(std::filesystem::exists(social::storedTokenFile()));
}

// Handled means that the URL was the answer to the pending login, not that the login succeeded.
// The call returns true here although the session stays closed.
TEST_F(SocialClientTest, ARefusedLoginIsHandledAndLeavesTheSessionClosed)
{
    fnd::Settings::shared().set("social.host", "graph.example.net");
    const auto button = social::LoginView::create({"publish_actions"}, social::DefaultAudience::Everyone);
    const std::string state = startLogin(button);
    // The values may come in the query too.
    EXPECT_TRUE(session()->handleOpenURL(std::string("fb") + kAppId + "://authorize?error=access_denied&error_description=User%20cancelled&state=" + state,
                                         "com.example.browser"));
    EXPECT_FALSE(session()->isOpen());
    // The log shows the decoded description, with %20 turned into a space, rather than the short
    // code access_denied.
    EXPECT_TRUE(logged("The login to the social network did not succeed: User cancelled"));
}

TEST_F(SocialClientTest, WithoutAHostTheLoginPageDoesNotOpen)
{
    // SetUp cleared the settings and this test sets none, so social.host is empty when the button
    // is tapped.
    const auto button = social::LoginView::create({"publish_actions"}, social::DefaultAudience::Everyone);
    button->sendActions();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    EXPECT_TRUE(loggedContaining("No login to the social network: the setting social.host is empty"));
}

TEST_F(SocialClientTest, AStoredLoginOpensWithoutThePageAndAnExpiredOneIsForgotten)
{
    storeLogin(fnd::timeIntervalSinceReferenceDate() + 100);
    const auto button = social::LoginView::create({"publish_actions"}, social::DefaultAudience::Everyone);
    EXPECT_TRUE(session()->isOpen()); // the button reopened it as it was made
    EXPECT_EQ(button->currentTitle(), "Log Out");

    // Closing keeps the stored login; a new run opens again from it.
    session()->close();
    EXPECT_FALSE(session()->isOpen());
    EXPECT_TRUE(std::filesystem::exists(social::storedTokenFile()));
    social::Session::resetActiveSession();
    EXPECT_TRUE(session()->openWithoutLoginUI());

    social::Session::resetActiveSession();
    // This moves the clock exactly onto the expiration date, 100 seconds after the start. A login
    // counts as expired from that moment on, not only after it.
    clock->advance(100);
    EXPECT_FALSE(session()->openWithoutLoginUI());
    EXPECT_FALSE(std::filesystem::exists(social::storedTokenFile()));
}

TEST_F(SocialClientTest, AStoredLoginOthersCouldReadIsNarrowedAndABrokenOneMovedAside)
{
    storeLogin();
    ASSERT_EQ(::chmod(social::storedTokenFile().c_str(), 0644), 0);
    // Permissions that are too wide do not cost the player the login: it opens, and the file is
    // narrowed to its owner on the way.
    EXPECT_TRUE(session()->openWithoutLoginUI());
    EXPECT_EQ(permissionsOf(social::storedTokenFile()), 0600u);

    social::Session::resetActiveSession();
    // The text breaks off before the closing quote and brace, so it cannot be parsed. It contains
    // the token, so the check below also shows that reporting the broken file does not quote its
    // content.
    ASSERT_TRUE(ui::writeFileAtomically(social::storedTokenFile(), std::string("{\"accessToken\": \"") + kToken));
    EXPECT_FALSE(session()->openWithoutLoginUI());
    EXPECT_TRUE(std::filesystem::exists(social::storedTokenFile().string() + ".unreadable"));
    EXPECT_FALSE(loggedContaining(kToken));
}

TEST_F(SocialClientTest, ALinkAtTheStoredLoginIsMovedAsideAndItsTargetKeepsItsPermissions)
{
    testsupport::TempDir outside;
    // The target holds a complete token object, so the link itself is what gets the login refused.
    const auto target = outside.write("other-session.json", std::string("{\"accessToken\": \"") + kToken + "\"}");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    std::filesystem::create_symlink(target, social::storedTokenFile());

    EXPECT_FALSE(session()->openWithoutLoginUI());
    // Narrowing the permissions through the link would have changed a file outside the data
    // folder.
    EXPECT_EQ(permissionsOf(target), 0644u);
    // is_symlink looks at the link and not at its target, so this and the next check show that the
    // link itself was renamed.
    EXPECT_FALSE(std::filesystem::is_symlink(social::storedTokenFile()));
    EXPECT_TRUE(std::filesystem::is_symlink(social::storedTokenFile().string() + ".unreadable"));
    EXPECT_FALSE(loggedContaining(kToken));
}

TEST_F(SocialClientTest, AGraphPostCarriesTheLoginInItsHeaderAndTheParametersAsAForm)
{
    loopback::ServiceServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer("/me/feed", {200, R"({"id": "10_20"})"});
    fnd::Settings::shared().set("social.host", server.host());
    storeLogin();
    ASSERT_TRUE(session()->openWithoutLoginUI());

    // The path has no leading slash, yet the server is asked for /me/feed. The message contains &,
    // = and %, which have a meaning of their own in a form and must arrive escaped, and the empty
    // link is sent rather than dropped.
    const auto answer = send("me/feed", {{"message", "Hi & bye = 100%"}, {"link", ""}});
    EXPECT_FALSE(answer.error);
    EXPECT_EQ(answer.result, nlohmann::json({{"id", "10_20"}}));
    const auto requests = server.requestsTo("/me/feed");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    // The token belongs in the header alone; a request target is easily written to logs along the
    // way.
    EXPECT_EQ(requests[0].target.find(kToken), std::string::npos);
    EXPECT_EQ(loopback::formFields(requests[0].body),
              (std::map<std::string, std::string>{{"link", ""}, {"message", "Hi & bye = 100%"}}));
}

// One reply from the server and what the client has to make of it. The code is 0 where the body
// names none.
struct ErrorCase {
    const char* name;
    int status;
    const char* body;
    long code;
    bool notify;
    const char* userMessage;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ErrorCase& param, std::ostream* out) { *out << param.name; }

// Adds the parameter to the existing fixture, so the cases can use storeLogin() and send().
class SocialGraphErrorTest : public SocialClientTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SocialGraphErrorTest, AnErrorReplySaysWhetherAndWhatToTellThePlayer)
{
    loopback::ServiceServer server;
    server.answer("/me/feed", {GetParam().status, GetParam().body});
    fnd::Settings::shared().set("social.host", server.host());
    storeLogin();
    ASSERT_TRUE(session()->openWithoutLoginUI());
    const auto answer = send("me/feed", {{"message", "x"}});
    ASSERT_TRUE(answer.error);
    // A failure gives no result, even where the status was 200 and the body could be parsed.
    EXPECT_TRUE(answer.result.is_null());
    EXPECT_EQ(answer.error->code, GetParam().code);
    EXPECT_EQ(answer.error->httpStatus, GetParam().status);
    EXPECT_EQ(answer.error->shouldNotifyUser, GetParam().notify);
    EXPECT_EQ(answer.error->userMessage, GetParam().userMessage);
}

// A text for the player in the reply is passed on, code 190 gets a text of the client's own, and
// code 506 is not shown. An empty body and a status of 200 with an array instead of an object are
// errors as well, both with code 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, SocialGraphErrorTest,
    ::testing::Values(
        ErrorCase{"PermissionRevokedWithTextForThePlayer", 403,
                  R"({"error": {"message": "(#200) not authorized", "code": 200, "error_user_msg": "Allow posting first."}})", 200, true,
                  "Allow posting first."},
        ErrorCase{"TokenNoLongerGood", 400, R"({"error": {"message": "Session has expired", "code": 190}})", 190, true,
                  "Your login has expired. Please log in again."},
        ErrorCase{"OtherErrorNotTold", 400, R"({"error": {"message": "Duplicate status message", "code": 506}})", 506, false, ""},
        ErrorCase{"ServerErrorWithoutBody", 500, "", 0, false, ""},
        ErrorCase{"SuccessStatusWithoutObject", 200, "[1, 2]", 0, false, ""}));

TEST_F(SocialClientTest, WithoutAHostOrAnOpenSessionARequestFailsOnTheNextTurnWithoutAConnection)
{
    loopback::ServiceServer server;
    storeLogin();
    // Opening from the stored login needs no host, so the first request fails for the missing
    // setting alone. The second one has a host but a closed session.
    ASSERT_TRUE(session()->openWithoutLoginUI());
    auto answer = send("me/feed", {});
    ASSERT_TRUE(answer.error);
    EXPECT_NE(answer.error->message.find("social.host is empty"), std::string::npos) << answer.error->message;
    EXPECT_FALSE(answer.error->shouldNotifyUser);

    fnd::Settings::shared().set("social.host", server.host());
    session()->close();
    answer = send("me/feed", {});
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->message, "the session is not open");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SocialClientTest, NoReplyIsAnErrorNotToldToThePlayer)
{
    // The test counts on nothing listening on this local port, so that the connection fails and
    // there is no reply to take a status from. The status then stays 0.
    fnd::Settings::shared().set("social.host", "http://127.0.0.1:1");
    storeLogin();
    ASSERT_TRUE(session()->openWithoutLoginUI());
    const auto answer = send("me/feed", {});
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->httpStatus, 0);
    EXPECT_FALSE(answer.error->shouldNotifyUser);
}

} // namespace
