/*
 * Drives the push client against a loopback server and checks what goes over the wire, what is
 * kept in the data folder and what a push shows or plays. The fixture points the host setting and
 * the keys at its own server, and save() turns the loop until the backend's answer arrives. The
 * settings, the current installation and the analytics counter are process-wide, so the tests rely
 * on ServiceTest to reset them around each test. A new run of the application is played by
 * resetting the current installation, after which its values have to come from the kept file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clients/push/Analytics.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/push/Installation.h"
#include "platform/clients/push/PushHandling.h"
#include "platform/ui/DataFolderFile.h"
#include "platform/ui/LaunchOptions.h"
#include "tests/platform/clients/ServiceTestWorld.h"

namespace {

using servicetest::kClientKey;

// The server is a member, but the client knows nothing of it until useServer() sets the host and
// the keys. A test can therefore leave one of them out and still check that the server was not
// contacted.
class PushClientTest : public servicetest::ServiceTest {
protected:
    void useServer()
    {
        ASSERT_TRUE(server.isRunning());
        fnd::Settings::shared().set("backend.host", server.host());
        push::Backend::setApplicationId("app-id-1", kClientKey);
    }

    // Saves the current installation and turns the loop until it answers.
    std::optional<push::BackendError> save()
    {
        bool answered = false;
        bool succeeded = false;
        std::optional<push::BackendError> failure;
        push::Installation::currentInstallation()->saveInBackground([&](bool ok, const std::optional<push::BackendError>& error) {
            answered = true;
            succeeded = ok;
            failure = error;
        });
        // The answer has to come from a later turn of the loop, so a caller's code after
        // saveInBackground runs before its callback. Failures found without a connection go
        // through here too and keep the same rule.
        EXPECT_FALSE(answered) << "answered inside saveInBackground";
        EXPECT_TRUE(loopback::runLoopUntil([&] { return answered; }));
        // Success comes without an error and failure comes with one, so the returned optional
        // alone tells a test how the save ended.
        EXPECT_EQ(succeeded, !failure);
        return failure;
    }

    static std::filesystem::path keptFile() { return fnd::dataDirectory() / push::Installation::kFileName; }

    loopback::ServiceServer server;
};

TEST_F(PushClientTest, ASavedInstallationIsSentWithTheKeysAndKeptForTheNextRun)
{
    useServer();
    server.answer("/1/installations", {201, R"({"objectId": "inst-7"})"});
    auto installation = push::Installation::currentInstallation();
    installation->setDeviceToken("00ff10");
    // The empty channel name is a value like the other one: it has to survive both the request
    // body and the kept file.
    installation->setChannels({"", "tavro lite"});
    // The value comes first and the key second, the reverse of the usual map order.
    installation->setObject(3, "appVersion");
    EXPECT_FALSE(save());
    EXPECT_EQ(installation->objectId(), "inst-7");
    auto requests = server.requestsTo("/1/installations");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("X-Application-Id"), "app-id-1");
    EXPECT_EQ(requests[0].headers.at("X-Client-Key"), kClientKey);
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/json");
    // Parsing the body makes the order of its keys irrelevant. The whole object is compared, so
    // this also shows that the first save sends no objectId.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
              nlohmann::json({{"deviceType", "linux"}, {"deviceToken", "00ff10"}, {"channels", {"", "tavro lite"}}, {"appVersion", 3}}));

    push::Installation::resetCurrentInstallation();
    installation = push::Installation::currentInstallation();
    EXPECT_EQ(installation->deviceToken(), "00ff10");
    EXPECT_EQ(installation->channels(), (std::vector<std::string>{"", "tavro lite"}));
    EXPECT_EQ(installation->objectId(), "inst-7");
    EXPECT_FALSE(save());
    requests = server.requestsTo("/1/installations");
    ASSERT_EQ(requests.size(), 2u);
    // The requests are counted from the start of the test, so index 1 is the save after the reset.
    // It carries the identifier from the first reply, read back from the kept file.
    EXPECT_EQ(nlohmann::json::parse(requests[1].body).value("objectId", ""), "inst-7");
    EXPECT_FALSE(loggedContaining(kClientKey));
}

TEST_F(PushClientTest, AFailedSaveKeepsNothingSoTheNextRunStartsFromWhatTheBackendHas)
{
    // With a 500 reply the device token lives only in the object in memory. Resetting that object
    // loses it, and the next installation starts with an empty token.
    useServer();
    server.answer("/1/installations", {500, ""});
    push::Installation::currentInstallation()->setDeviceToken("abcd");
    const auto error = save();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->httpStatus, 500);
    EXPECT_FALSE(std::filesystem::exists(keptFile()));
    push::Installation::resetCurrentInstallation();
    EXPECT_EQ(push::Installation::currentInstallation()->deviceToken(), "");
    EXPECT_FALSE(loggedContaining(kClientKey));
}

TEST_F(PushClientTest, WithoutKeysOrHostASaveFailsOnTheNextTurnWithoutAConnection)
{
    // The two preconditions are taken one at a time, first a host without keys and then keys
    // without a host, so each failure shows its own message.
    fnd::Settings::shared().set("backend.host", server.host());
    auto error = save();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "the push backend's application keys are not set");
    fnd::Settings::shared().set("backend.host", "");
    push::Backend::setApplicationId("app-id-1", kClientKey);
    error = save();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("backend.host is empty"), std::string::npos) << error->message;
    // The server was running all along, so an empty list means both failures were decided before
    // connecting.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PushClientTest, AKeptInstallationThatCannotBeReadIsMovedAside)
{
    // The data folder starts out empty, so the file's parent folder is made sure of first; a
    // folder that already exists is no error.
    std::filesystem::create_directories(keptFile().parent_path());
    ASSERT_TRUE(ui::writeFileAtomically(keptFile(), "[not an installation]"));
    EXPECT_EQ(push::Installation::currentInstallation()->deviceToken(), "");
    // The bad file is renamed rather than deleted, and the installation starts out fresh in its
    // place.
    EXPECT_TRUE(std::filesystem::exists(keptFile().string() + ".unreadable"));
}

TEST_F(PushClientTest, TheInstallationsOwnFieldsCannotBeSetByName)
{
    auto installation = push::Installation::currentInstallation();
    // Setting one of the installation's own fields neither throws nor stores anything, so the key
    // still reads as null.
    installation->setObject("forged", "objectId");
    installation->setObject("ios", "deviceType");
    installation->setObject("x", "extra");
    // Null takes back a stored value: extra held "x" and reads as null afterwards.
    installation->setObject(nullptr, "extra");
    EXPECT_TRUE(installation->objectForKey("objectId").is_null());
    EXPECT_TRUE(installation->objectForKey("deviceType").is_null());
    EXPECT_TRUE(installation->objectForKey("extra").is_null());
}

TEST_F(PushClientTest, EveryAppOpenIsCountedAndSentToTheBackend)
{
    useServer();
    server.answer("/1/events/AppOpened", {200, "{}"});
    ui::LaunchOptions options;
    options.remoteNotification = nlohmann::json{{"aps", {{"alert", "Hi"}}}};
    push::Analytics::trackAppOpenedWithLaunchOptions(&options);
    push::Analytics::trackAppOpenedWithRemoteNotificationPayload(**options.remoteNotification);
    push::Analytics::trackAppOpenedWithLaunchOptions(nullptr);
    // The count is already 3 although the loop has not turned yet, so counting does not wait for
    // the backend.
    EXPECT_EQ(push::Analytics::appOpensCounted(), 3);
    ASSERT_TRUE(loopback::runLoopUntil([&] { return server.requestsTo("/1/events/AppOpened").size() == 3; }));
    std::vector<bool> fromPush;
    for (const auto& request : server.requestsTo("/1/events/AppOpened")) {
        const auto event = nlohmann::json::parse(request.body);
        // An exact match works because the manual clock stands still between tracking and this
        // check.
        EXPECT_DOUBLE_EQ(event.at("at").get<double>(), fnd::timeIntervalSinceReferenceDate());
        fromPush.push_back(event.at("fromPush").get<bool>());
    }
    // The order in which the three requests arrive is left open, so the flags are compared sorted:
    // one open without a push, then two with one.
    std::sort(fromPush.begin(), fromPush.end());
    EXPECT_EQ(fromPush, (std::vector<bool>{false, true, true}));
}

TEST_F(PushClientTest, TheStandardHandlingShowsBadgesAndSoundsOnlyWhileActive)
{
    const nlohmann::json payload = {{"aps", {{"alert", "A new theme!"}, {"badge", 4}, {"sound", "hint.caf"}}}};
    push::handlePush(payload); // not active: nothing
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(recorder->plays().empty());

    makeActive();
    push::handlePush(payload);
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "TAVRO Lite");
    EXPECT_EQ(alerts[0]->message(), "A new theme!");
    EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 4);
    ASSERT_EQ(recorder->plays().size(), 1u);
    // The payload says hint.caf, which matches the file sounds/hint.caf from SetUp, and the
    // recorder gets the name without its ending.
    EXPECT_EQ(recorder->plays()[0].name, "hint");
}

TEST_F(PushClientTest, APushSoundNamesOnlyTheApplicationsOwnSounds)
{
    makeActive();
    // A sound is given as a plain file name with its ending, as in the test above. The two names
    // with a path are refused although the file they end in exists, hint has no ending, and
    // hint.mp3 has one that no resource carries.
    for (const char* sound : {"default", "../sounds/hint.caf", "hint", "hint.mp3", "sounds/hint.caf", "missing.wav"}) {
        push::handlePush({{"aps", {{"sound", sound}}}});
    }
    EXPECT_TRUE(recorder->plays().empty());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty()); // no alert text, no alert
}

TEST(PushAlertTextTest, TheAlertIsATextOrTheBodyOfAStructuredAlert)
{
    EXPECT_EQ(push::apsAlertText({{"aps", {{"alert", "plain"}}}}), "plain");
    // Only the body of a structured alert is used; the title is left out.
    EXPECT_EQ(push::apsAlertText({{"aps", {{"alert", {{"body", "structured"}, {"title", "T"}}}}}}), "structured");
    // A number, an alert outside aps and a payload that is no object each give an empty text
    // instead of an exception.
    EXPECT_EQ(push::apsAlertText({{"aps", {{"alert", 5}}}}), "");
    EXPECT_EQ(push::apsAlertText({{"alert", "top level only"}}), "");
    EXPECT_EQ(push::apsAlertText(nlohmann::json::array()), "");
}

} // namespace
