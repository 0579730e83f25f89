/*
 * Launches the app on the test backend and follows where notifications, opened URLs, the device
 * token and the social session end up. Input comes with the launch options or, once the app runs,
 * through ui::Application::shared(). The outcome is read from the URLs the backend opened, the
 * visible alerts, the log lines and the requests a loopback server received. Timed work is moved
 * on with runFor, while the installation save is awaited by its log line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/social/NotificationManager.h"
#include "platform/clients/push/Analytics.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/Session.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DataFolderFile.h"
#include "platform/ui/DeviceToken.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/clients/LoopbackServiceServer.h"

namespace {

constexpr const char* kAppId = "000000000000000"; // the shipped property list's

class LaunchRoutingTest : public apptest::AppTest {
protected:
    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::visibleAlerts(); }
};

TEST_F(LaunchRoutingTest, ALaunchFromATappedPushOpensItsURLBeforeTheArrivalAndCountsTwoAppOpens)
{
    ui::LaunchOptions options;
    options.remoteNotification = nlohmann::json{{"aps", {{"alert", "News"}}}, {"url", "http://www.example.com/news"}};
    // Both kinds of notification are given, each with its own URL, so the list of opened URLs
    // shows which one was acted on: the remote one alone.
    options.localNotification = ui::LocalNotification{};
    options.localNotification->userInfo = nlohmann::json{{"interval", 3}, {"alert", "Come back"}, {"url", "http://www.example.com/other"}};
    launch(options);
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{"http://www.example.com/news"});
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(push::Analytics::appOpensCounted(), 2);
    const auto handled = firstLogIndex("Handling remote notification from app start: ");
    // An index below the number of lines means that the line was logged; the order checked next
    // would mean nothing without it.
    ASSERT_LT(handled, logLines.size());
    EXPECT_LT(handled, firstLogIndex("Scheduled notification for "));
    EXPECT_FALSE(loggedContaining("Handling local notification"));
    // The backend's keys came from the settings before anything was counted.
    EXPECT_EQ(push::Backend::applicationId(), fnd::Settings::shared().string("backend.applicationId"));
    EXPECT_TRUE(push::Backend::hasKeys());
}

TEST_F(LaunchRoutingTest, APlainLaunchHandlesNoNotification)
{
    launch();
    EXPECT_TRUE(backend->urlsOpened().empty());
    EXPECT_EQ(push::Analytics::appOpensCounted(), 0);
    EXPECT_FALSE(loggedContaining("from app start"));
}

TEST_F(LaunchRoutingTest, OpenedURLsGoToTheSocialNetworkByTheirSchemeAndAnyOtherToTheSystem)
{
    ui::LaunchOptions options;
    options.url = "http://www.example.com/at-launch";
    launch(options);
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{"http://www.example.com/at-launch"});
    auto& application = ui::Application::shared();
    EXPECT_TRUE(application.deliverOpenURL("itms-apps://store.example.net/app/id7", std::string("com.example.mail")));
    // The social network's return: its client answers; without a login under way that is NO.
    EXPECT_FALSE(application.deliverOpenURL(std::string("fb") + kAppId + "://authorize#access_token=t&state=s", std::nullopt));
    // The list has not grown by the fb URL: its scheme sends it to the social client, and the NO
    // from there does not pass it on to the system.
    EXPECT_EQ(backend->urlsOpened(),
              (std::vector<std::string>{"http://www.example.com/at-launch", "itms-apps://store.example.net/app/id7"}));
}

TEST_F(LaunchRoutingTest, TheDeviceTokenReachesTheBackendsInstallationOnceUntilItChanges)
{
    loopback::ServiceServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer("/1/installations", {200, R"({"objectId": "inst-1"})"});
    // The server's answer, the host and the key are all in place before launch(), since the push
    // registration that leads to the save starts with it.
    fnd::Settings::shared().set("backend.host", server.host());
    fnd::Settings::shared().set("backend.clientKey", "secret-client-key-123");
    launch();
    runFor(0.2); // the push registration answers 0.1 s later
    // The save goes over a real socket, so the test waits for the line logged at its end; only
    // then can the requests be counted.
    ASSERT_TRUE(loopback::runLoopUntil([&] { return loggedContaining("Saved the Parse installation object"); }));
    const auto saves = server.requestsTo("/1/installations");
    ASSERT_EQ(saves.size(), 1u);
    const auto body = nlohmann::json::parse(saves[0].body);
    // The token sent is compared with the one kept in the data folder, as hexadecimal text.
    EXPECT_EQ(body.at("deviceToken"), ui::hexText(*ui::keptDeviceToken(data.path())));
    EXPECT_EQ(body.at("channels"), nlohmann::json({"", "tavro lite"}));
    EXPECT_EQ(saves[0].headers.at("X-Client-Key"), "secret-client-key-123");

    // After an hour away the installation is looked at again, but the token is unchanged, so the
    // number of requests must stay at 1.
    awayFor(3600);
    runFor(0.2);
    EXPECT_TRUE(logged("No save is necessary on Parse installation object."));
    EXPECT_EQ(server.requestsTo("/1/installations").size(), 1u);
    // The key travels in a request header, as checked above, but must not show up in the log.
    EXPECT_FALSE(loggedContaining("secret-client-key-123"));
}

TEST_F(LaunchRoutingTest, WithTheBackendOffTheSaveIsLoggedAsFailed)
{
    launch();
    runFor(0.2);
    ASSERT_TRUE(loopback::runLoopUntil([&] { return loggedContaining("Could not save the Parse installation object"); }));
    EXPECT_TRUE(loggedContaining("backend.host is empty"));
}

TEST_F(LaunchRoutingTest, NotificationsWhileRunningReachTheNotificationManager)
{
    launch();
    ui::Application::shared().deliverRemoteNotification({{"alert", "Try the new theme"}, {"url", "http://www.example.com/theme"}});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message(), "Try the new theme");
    // Button 1 is the one that opens the notification's URL; until it is pressed, only the alert
    // is there.
    ASSERT_TRUE(alerts()[0]->dismissWithClickedButtonIndex(1));
    EXPECT_EQ(backend->urlsOpened(), std::vector<std::string>{"http://www.example.com/theme"});

    // The 3-day reminder falls due while the game is in use: its alert comes up.
    backend->clock().setWallTime(fnd::timeIntervalSinceReferenceDate() + 3.5 * 86400);
    // The clock now stands 3.5 * 86400 = 302400 s further on, past the reminder's 3 days of 259200
    // s, and running the loop lets the due reminder be delivered.
    runFor(301);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->title(), "TAVRO Lite");
    EXPECT_EQ(alerts().back()->message(), "Games left to unlock the next theme: 15");
    // The match stops inside the JSON, after its first entry, so the rest of the reminder's
    // content can change without breaking it.
    EXPECT_TRUE(loggedContaining(R"(app did receive local notification: {"action":"Play")"));
}

TEST_F(LaunchRoutingTest, TerminationClosesTheSocialSessionButKeepsItsLoginForTheNextLaunch)
{
    // The token must be stored before the launch, because the session is reopened from it while
    // the menu is set up.
    ASSERT_TRUE(social::storeToken({"token-9", 0, {"publish_actions"}}));
    launch();
    EXPECT_TRUE(social::Session::activeSession()->isOpen()); // the menu's login button reopened it
    backend->terminate();
    EXPECT_FALSE(social::Session::activeSession()->isOpen());
    EXPECT_TRUE(std::filesystem::exists(social::storedTokenFile()));

    // Stands in for a new process: the alerts, the application and the active session are shared
    // by the whole process and are cleared by hand. The token file is left alone, so an open
    // session after the next launch must have come from it.
    ui::AlertView::removeAllAlerts();
    ui::Application::shared().reset();
    social::Session::resetActiveSession();
    launch();
    EXPECT_TRUE(social::Session::activeSession()->isOpen());
}

} // namespace
