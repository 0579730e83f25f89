/*
 * Checks where the launcher sends a URL, what it answers and what it writes to the log. A table of
 * URLs covers the routing, and a login started from a button is then carried through to its return
 * URL, with the state copied from the login page. Further tests take away the application id, ask
 * for push registration, and split URLs into parts without any fixture. The system's side is seen
 * through the application's list of opened URLs.
 */
#include <gtest/gtest.h>

#include "kit/social/URLLauncher.h"
#include "kit/social/URLParts.h"
#include "platform/clients/social/LoginView.h"
#include "tests/platform/clients/ServiceTestWorld.h"

namespace {

using servicetest::kAppId;

class URLLauncherTest : public servicetest::ServiceTest {};

// The answer and the opening are separate outcomes. A URL the system refuses still gives answer
// true with openedBySystem false.
struct RouteCase {
    std::string url;
    bool toSocialNetwork; // else to the system
    bool answer;
    bool openedBySystem;
};

// GoogleTest finds this by argument-dependent lookup and prints the URL for a failing case, where
// it would otherwise dump the struct's bytes.
void PrintTo(const RouteCase& param, std::ostream* out) { *out << param.url; }

class URLLauncherRouteTest : public URLLauncherTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(URLLauncherRouteTest, AURLGoesToTheSocialNetworkByItsSchemeAndAnyOtherToTheSystem)
{
    const auto& route = GetParam();
    EXPECT_EQ(kit::URLLauncher::openURL(route.url, std::string("com.example.other")), route.answer);
    const auto& opened = ui::Application::shared().openedURLs();
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_EQ(!opened.empty() && opened.back() == route.url, route.openedBySystem);
    // Stronger than the check above: no URL at all may have been opened, not just a different one
    // from the case's own.
    if (route.toSocialNetwork) {
        EXPECT_TRUE(opened.empty());
    }
}

// What counts is whether the scheme contains the id, with or without text around it. The id
// between an x and a y in the scheme goes to the social network, while the same id in the host of
// an http URL goes to the system.
INSTANTIATE_TEST_SUITE_P(
    Schemes, URLLauncherRouteTest,
    ::testing::Values(
        // The social network's return scheme holds the id after a short prefix; without a login
        // under way its handler answers NO, and the system never sees the URL.
        RouteCase{std::string("fb") + kAppId + "://authorize#access_token=t&state=s", true, false, false},
        RouteCase{std::string("fb") + kAppId + "suffix://authorize", true, false, false},
        RouteCase{"http://www.example.com/page", false, true, true},
        RouteCase{"itms-apps://store.example.net/app/id100000001", false, true, true},
        // Opened by the system, which refuses what it cannot open; answered YES all the same.
        RouteCase{"www.example.com/no-scheme", false, true, false},
        RouteCase{std::string("x") + kAppId + "y://anything", true, false, false},
        RouteCase{std::string("http://fb") + kAppId + ".example.com/", false, true, true},
        RouteCase{"mailto:someone@example.com", false, true, false}));

TEST_F(URLLauncherTest, TheSocialNetworksAnswerIsReturnedAndOnlyTheURLsOuterPartsAreLogged)
{
    fnd::Settings::shared().set("social.host", "graph.example.net");
    const auto button = social::LoginView::create({"publish_actions"}, social::DefaultAudience::Everyone);
    // Pressing the button starts the login, which opens the login page as a URL. That page is the
    // only source of the state that the return URL has to carry back.
    button->sendActions();
    const std::string page = ui::Application::shared().openedURLs().back();
    // The 6 is the length of "state=". Everything after it is taken, so this relies on state being
    // the page's last parameter.
    const std::string state = page.substr(page.find("state=") + 6);
    // Emptied here so that front() below is the first line logged for the return URL, not one from
    // starting the login.
    logLines.clear();
    const std::string back = std::string("fb") + kAppId + "://authorize#access_token=SECRET-TOKEN&state=" + state;
    EXPECT_TRUE(kit::URLLauncher::openURL(back, std::nullopt, false));
    EXPECT_TRUE(social::Session::activeSession()->isOpen());
    // The fragment, with both token and state, is absent from the line; only scheme and host are
    // shown.
    EXPECT_EQ(logLines.front(), std::string("open scheme 'fb") + kAppId + "' url 'authorize' with arguments: []");
    EXPECT_FALSE(loggedContaining("SECRET-TOKEN"));
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u); // the login page only
}

TEST_F(URLLauncherTest, WithoutAnApplicationIdNoSchemeGoesToTheSocialNetwork)
{
    resources.write("Info.json", R"({"CFBundleName": "TAVRO Lite"})");
    fnd::Bundle::main().reset();
    fnd::Bundle::main().addResourceDirectory(resources.path());
    // Drops the session as well, so none from before the change of Info.json stays active.
    social::Session::resetActiveSession();
    // An empty id is contained in every string, so a plain search would match this scheme. The URL
    // has to take the system's way, where it is answered true yet not opened, as the list below
    // shows.
    EXPECT_TRUE(kit::URLLauncher::openURL("fb://authorize", std::nullopt));
    EXPECT_TRUE(kit::URLLauncher::openURL("http://fb.example.com/", std::nullopt));
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"http://fb.example.com/"});
}

TEST_F(URLLauncherTest, PushRegistrationAsksForBadgeSoundAndAlert)
{
    kit::URLLauncher::setupPushNotifications();
    // Seven is three bits, 1 + 2 + 4, one for each kind in the test's name.
    EXPECT_EQ(ui::Application::shared().enabledRemoteNotificationTypes(), 7u);
}

struct PartsCase {
    const char* url;
    const char* scheme;
    const char* host;
    std::vector<std::string> path;
};

// The table fixes the less obvious rules: user info and port are left out of the host, an IPv6
// host keeps its brackets, a leading slash is a component of its own, and a doubled slash adds
// none. So "/local/path//file" gives "/", "local", "path" and "file". Without a scheme the host
// stays empty and its text becomes the first path component.
TEST(URLPartsTest, SchemeHostAndPathComponents)
{
    for (const PartsCase& c : {
             PartsCase{"http://www.example.com/a/b.html?x=1#top", "http", "www.example.com", {"/", "a", "b.html"}},
             PartsCase{"https://user:pw@host.example:8080/", "https", "host.example", {"/"}},
             PartsCase{"fb123://authorize#access_token=x", "fb123", "authorize", {}},
             PartsCase{"www.example.com/page", "", "", {"www.example.com", "page"}},
             PartsCase{"/local/path//file", "", "", {"/", "local", "path", "file"}},
             PartsCase{"mailto:someone@example.com", "mailto", "", {"someone@example.com"}},
             PartsCase{"http://[::1]:80/x", "http", "[::1]", {"/", "x"}},
             PartsCase{"", "", "", {}},
         }) {
        const auto parts = kit::URLParts::parse(c.url);
        EXPECT_EQ(parts.scheme, c.scheme) << c.url;
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.pathComponents, c.path) << c.url;
    }
}

} // namespace
