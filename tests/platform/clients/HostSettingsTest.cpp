/*
 * Checks where the requests of the push backend, the social graph, the login page and the ad
 * servers go when a host setting or a redirect changes. Each Service row ties a settings key to a
 * function that makes one request and runs the loop until it is answered; the tests change the
 * setting, call the function and look at what the loopback servers received. Settings and the
 * active session are shared, so the fixture stores a token and opens the session before a test
 * body makes a graph request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/clients/ads/AdServerCall.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/GraphRequest.h"
#include "platform/clients/social/LoginDialog.h"
#include "platform/clients/social/Session.h"
#include "platform/foundation/URLConnection.h"
#include "tests/platform/clients/ServiceTestWorld.h"
#include "tests/support/RefusedHostValues.h"

namespace {

using servicetest::kClientKey;

// One service's request, made with the host setting as it stands; true once it has answered.
struct Service {
    const char* name;
    const char* key;
    bool takesScheme; // the setting may say "http://"
    // False means only that the wait ran out; a request that was refused or failed still counts as
    // answered.
    std::function<bool()> request;
};

// Hands start a callback to call on completion, then runs the loop until the flag is set. The flag
// is a local held by reference, and it says nothing about success, so callers that care capture
// the error themselves.
bool answered(const std::function<void(std::function<void()>)>& start)
{
    bool done = false;
    start([&] { done = true; });
    return loopback::runLoopUntil([&] { return done; });
}

bool backendPost()
{
    return answered([](auto done) {
        // done is copied into the callback because the enclosing lambda may have returned before
        // the answer comes.
        push::Backend::post("/1/classes/Event", {{"token", "00ff10"}}, [done](const auto&, const auto&) { done(); });
    });
}

bool graphRequest(const std::string& method)
{
    return answered([&](auto done) {
        social::GraphRequest::start(*social::Session::activeSession(), "me/feed", {{"message", "hi"}}, method,
                                    [done](const auto&, const auto&) { done(); });
    });
}

bool adRequest(const char* key)
{
    // Held outside the lambda so that the call object lives while the loop waits; a local inside
    // would be destroyed as soon as the lambda returned.
    std::unique_ptr<ads::AdServerCall> call;
    return answered([&](auto done) { call = ads::AdServerCall::start(ads::adServerURL(key, "/ad"), [done](const auto&) { done(); }); });
}

bool loginPage()
{
    const std::string url = social::login::dialogURL("424242", {"publish_actions"}, social::DefaultAudience::Friends, "state");
    // Without an address there is no page to open, so this counts as answered with nothing sent.
    // That is how a refused or empty host shows up for this service.
    if (url.empty()) return true;
    // The login page is opened by the desktop, not fetched; fetch it here to see where it goes.
    return answered([&](auto done) {
        // Failing and finishing both count as an answer, since only the server's record of
        // requests matters here.
        struct Done : fnd::URLConnectionDelegate {
            std::function<void()> done;
            void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError&) override { done(); }
            void connectionDidFinishLoading(fnd::URLConnection&) override { done(); }
        };
        auto delegate = std::make_shared<Done>();
        delegate->done = done;
        fnd::URLConnection::start({url, 10.0}, delegate);
    });
}

class HostSettingsTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        push::Backend::setApplicationId("app-id-1", kClientKey);
        ASSERT_TRUE(social::storeToken({"EAAB-secret-token", 0, {"publish_actions"}}));
        // The host is present while the session opens from the stored token, then emptied, so that
        // each test starts with the service off and sets the value it needs.
        fnd::Settings::shared().set("social.host", server.host());
        ASSERT_TRUE(social::Session::activeSession()->openWithoutLoginUI());
        fnd::Settings::shared().set("social.host", "");
    }

    loopback::ServiceServer server;
    // The foreign origin in the redirect tests, where its list of requests has to stay empty.
    loopback::ServiceServer otherServer;

    // The redirect cases pick rows by name and skip those that differ, so a name changed here must
    // be changed there as well. Rows that share a key differ in the request they make.
    const std::vector<Service> services{
        {"push backend", "backend.host", true, backendPost},
        {"social graph POST", "social.host", true, [] { return graphRequest("POST"); }},
        {"social graph GET", "social.host", true, [] { return graphRequest("GET"); }},
        {"social login page", "social.host", true, loginPage},
        {"iAd", "ads.iad.host", false, [] { return adRequest("ads.iad.host"); }},
        {"AdMob", "ads.admob.host", false, [] { return adRequest("ads.admob.host"); }},
        {"Greystripe", "ads.greystripe.host", false, [] { return adRequest("ads.greystripe.host"); }},
        {"MobFox", "ads.mobfox.host", false, [] { return adRequest("ads.mobfox.host"); }},
    };
};

TEST_F(HostSettingsTest, AValueWithMoreThanAHostAndPortSendsNoRequestAndIsLoggedAlikeForEveryService)
{
    ASSERT_TRUE(server.isRunning());
    const std::string hostAndPort = server.host().substr(std::string("http://").size());
    for (const Service& service : services) {
        SCOPED_TRACE(service.name);
        // The working value reaches the server, so the refusals below are the setting's doing.
        fnd::Settings::shared().set(service.key, service.takesScheme ? server.host() : hostAndPort);
        ASSERT_TRUE(service.request());
        // This one request is the baseline: the count has to stay at 1 through all the refused
        // values that follow.
        ASSERT_EQ(server.requests().size(), 1u);
        for (const auto& [what, value] : testsupport::refusedHostValues(service.takesScheme ? server.host() : hostAndPort)) {
            SCOPED_TRACE(what);
            // Cleared for each value, so that the line found below was logged for this value and
            // not for the one before.
            logLines.clear();
            fnd::Settings::shared().set(service.key, value);
            EXPECT_TRUE(service.request());
            EXPECT_EQ(server.requests().size(), 1u);
            const std::string line = std::string("The setting ") + service.key + " is refused (only a host and an optional port are read): ";
            EXPECT_TRUE(loggedContaining(line)) << (logLines.empty() ? "" : logLines.front());
            // The log may name the key but not the value. An empty string is found in every line,
            // so the refused values must not be empty.
            for (const auto& logged : logLines) EXPECT_EQ(logged.find(value), std::string::npos) << "the value is echoed";
        }
        fnd::Settings::shared().set(service.key, "");
        logLines.clear();
        ASSERT_TRUE(service.request());
        EXPECT_FALSE(loggedContaining("is refused")) << "an empty setting only means the service is off";
        // The next service again expects a count of exactly one after its working request.
        server.clearRequests();
    }
}

// A redirect by the backend or the social network to another server; the keyed request must
// not reach it.
struct RedirectCase {
    int status;
    const char* service;
};

class CrossOriginRedirectTest : public HostSettingsTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(CrossOriginRedirectTest, NothingWithAKeyLoginOrBodyReachesTheOtherHost)
{
    ASSERT_TRUE(server.isRunning() && otherServer.isRunning());
    const RedirectCase& c = GetParam();
    // Both graph rows post to or read from the same path, so only the backend needs its own.
    const std::string path = std::string(c.service) == "push backend" ? "/1/classes/Event" : "/me/feed";
    server.answer(path, {c.status, "", otherServer.host() + path});
    // A followed redirect would end in an ordinary success here, so the other server's empty
    // request list is what proves that it was not followed.
    otherServer.answer(path, {200, "{}"});
    fnd::Settings::shared().set("backend.host", server.host());
    fnd::Settings::shared().set("social.host", server.host());
    for (const Service& service : services) {
        if (std::string(service.name) != c.service) continue;
        ASSERT_TRUE(service.request());
        // Exactly one request also shows that the refused redirect was not answered by trying the
        // first server again.
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_TRUE(otherServer.requests().empty());
        // Both servers use the same scheme and address, so the port alone makes the second one
        // another origin.
        EXPECT_TRUE(loggedContaining("Refused a redirect from http://127.0.0.1:" + std::to_string(server.port()) +
                                     " to another origin (http://127.0.0.1:" + std::to_string(otherServer.port()) + ")"));
    }
}

// The cases keep gtest's default index names, because the service names contain spaces, which a
// test name may not have.
INSTANTIATE_TEST_SUITE_P(Redirects, CrossOriginRedirectTest,
                         ::testing::Values(RedirectCase{301, "push backend"}, RedirectCase{302, "push backend"},
                                           RedirectCase{307, "push backend"}, RedirectCase{301, "social graph POST"},
                                           RedirectCase{302, "social graph POST"}, RedirectCase{307, "social graph POST"},
                                           RedirectCase{302, "social graph GET"}, RedirectCase{307, "social graph GET"}));

TEST_F(HostSettingsTest, ASameOriginRedirectKeepsTheKeysAndTheBodyButOnlyAFewTimes)
{
    ASSERT_TRUE(server.isRunning());
    fnd::Settings::shared().set("backend.host", server.host());
    server.answer("/1/classes/Event", {307, "", "/moved/0"});
    // Sets up a chain in which each path points to the next; the line after the loop replaces the
    // last answer with a 200. The request then follows five redirects: to /moved/0, 1, 2, 3 and 4.
    for (int hop = 0; hop < 5; ++hop) server.answer("/moved/" + std::to_string(hop), {307, "", "/moved/" + std::to_string(hop + 1)});
    server.answer("/moved/4", {200, "{}"});
    std::optional<push::BackendError> failure;
    ASSERT_TRUE(answered([&](auto done) {
        push::Backend::post("/1/classes/Event", {{"token", "00ff10"}}, [&, done](const auto&, const auto& error) {
            failure = error;
            done();
        });
    }));
    // The message is read only if the expectation fails, which is when the optional has a value.
    EXPECT_FALSE(failure) << failure->message;
    const auto arrived = server.requestsTo("/moved/4");
    // An ASSERT, because the checks below index the first element.
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].method, "POST");
    EXPECT_EQ(arrived[0].headers.at("X-Client-Key"), kClientKey);
    // Compared as parsed JSON, so spacing in the body does not matter.
    EXPECT_EQ(nlohmann::json::parse(arrived[0].body), nlohmann::json({{"token", "00ff10"}}));

    // One hop more than the limit fails the request.
    server.answer("/moved/4", {307, "", "/moved/5"});
    // The sixth redirect would lead to a 200, so only the limit on hops can make this request
    // fail.
    server.answer("/moved/5", {200, "{}"});
    ASSERT_TRUE(answered([&](auto done) {
        push::Backend::post("/1/classes/Event", {{"token", "00ff10"}}, [&, done](const auto&, const auto& error) {
            failure = error;
            done();
        });
    }));
    EXPECT_TRUE(failure);
    // The limit applies before the request is sent: the sixth target is never contacted.
    EXPECT_TRUE(server.requestsTo("/moved/5").empty());
}

} // namespace
