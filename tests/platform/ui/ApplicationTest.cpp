/*
 * Takes the shared application object through launch, background, foreground and termination, and
 * through links, push registration and local notifications, and checks what reaches the delegate
 * and in which state. The fixture gives a test its own data folder, a clock moved by hand and a
 * delegate that writes callbacks down as lines of text, so order and state can be compared
 * together. Device token and notification schedule live in the data folder, so restart() followed
 * by another launch stands for a second run of the program. The shared objects outlive a test,
 * which is why they are reset both before and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/LaunchOptions.h"
#include "platform/ui/LocalNotificationSchedule.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace {

using ui::Application;
using ui::ApplicationState;

// Writes down every call it gets, with the application's state at the time.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    // The lookup test near the end expects delegateClassName and the registry to know the class by
    // exactly this text.
    static constexpr const char* kClassName = "RecordingDelegate";

    bool didFinishLaunchingWithOptions(Application& app, const ui::LaunchOptions* options) override
    {
        note(app, "launch");
        // Kept as a copy, with null turned into an empty optional; that is how the plain launch
        // test sees that no options were passed.
        launchOptions = options ? std::optional(*options) : std::nullopt;
        return true;
    }
    void willEnterForeground(Application& app) override { note(app, "foreground"); }
    void willTerminate(Application& app) override { note(app, "terminate"); }
    bool openURL(Application& app, const std::string& url, const std::optional<std::string>& source) override
    {
        // A missing source is written as "nobody", so it can be told from an empty one.
        note(app, "open " + url + " from " + source.value_or("nobody"));
        return true;
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::vector<std::uint8_t>& token) override
    {
        note(app, "token");
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotificationsWithError(Application& app, const ui::Error& error) override
    {
        note(app, "token failure");
    }
    void didReceiveRemoteNotification(Application& app, const nlohmann::json& payload) override
    {
        note(app, "push " + payload.dump());
    }
    void didReceiveLocalNotification(Application& app, const ui::LocalNotification& n) override
    {
        note(app, "local " + n.alertBody);
    }

    void note(Application& app, const std::string& what)
    {
        // The state is read during the callback, so "launch (inactive)" proves that the call came
        // before the application turned active.
        calls.push_back(what + " (" + ui::applicationStateName(app.applicationState()) + ")");
    }

    std::vector<std::string> calls;
    std::optional<ui::LaunchOptions> launchOptions;
    std::vector<std::vector<std::uint8_t>> tokens;
};

class ApplicationTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        fnd::setDataDirectory(data.path());
        fnd::Settings::shared().reset();
        // The sink captures the fixture, so TearDown has to replace it; a line logged after the
        // fixture is gone would otherwise be written into a destroyed vector.
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
        Application::shared().reset();
        delegate = std::make_shared<RecordingDelegate>();
    }
    // The application is reset first, while the log sink and the data folder are still in place,
    // and the base fixture goes last.
    void TearDown() override
    {
        Application::shared().reset();
        fnd::setLogSink({});
        fnd::Settings::shared().reset();
        ManualLoopTest::TearDown();
    }
    Application& app() { return Application::shared(); }
    // A new process on the same data folder: nothing in memory survives.
    void restart()
    {
        // The data folder is left alone, so files written there are what the next launch can find.
        // The new delegate starts with an empty list, so call and token counts begin again from
        // zero after this.
        app().reset();
        fnd::RunLoop::main().reset();
        delegate = std::make_shared<RecordingDelegate>();
    }
    ui::LocalNotification reminder(double inSeconds, std::string body)
    {
        ui::LocalNotification n;
        // Relative to the wall clock at the time of the call, so a test that moves the clock must
        // mind whether it builds the reminder before or after.
        n.fireDate = fnd::timeIntervalSinceReferenceDate() + inSeconds;
        n.alertBody = std::move(body);
        // Reads the text back from n.alertBody because body was moved from on the line above.
        n.userInfo = nlohmann::json{{"alert", n.alertBody}, {"interval", 3}};
        n.applicationIconBadgeNumber = 1;
        n.soundName = ui::LocalNotification::kDefaultSoundName;
        n.timeZone = "Europe/Berlin";
        return n;
    }

    testsupport::TempDir data;
    std::shared_ptr<RecordingDelegate> delegate;
    std::vector<std::string> logged;
};

TEST_F(ApplicationTest, LaunchRunsInOrderAndBecomesActive)
{
    ui::LaunchOptions options;
    options.url = "fb000000000000000://authorize#token";
    options.sourceApplication = "desktop";
    // The push goes to the delegate inside the launch options and is not delivered a second time
    // as a separate call: the list below has just the launch and the link.
    options.remoteNotification = nlohmann::json{{"aps", {{"alert", "Hello"}}}};

    EXPECT_EQ(app().applicationState(), ApplicationState::Inactive);
    EXPECT_TRUE(app().launch(delegate, options));
    EXPECT_EQ(app().applicationState(), ApplicationState::Active);
    // Both calls come while the application is still inactive, the launch before the link; it
    // turns active after them.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch (inactive)",
                                                         "open fb000000000000000://authorize#token from desktop (inactive)"}));
    ASSERT_TRUE(delegate->launchOptions);
    EXPECT_EQ(delegate->launchOptions->remoteNotification, options.remoteNotification);
    EXPECT_EQ(app().delegate(), delegate);

    app().enterBackground();
    EXPECT_EQ(app().applicationState(), ApplicationState::Background);
    app().enterForeground();
    app().terminate();
    app().deliverRemoteNotification({{"alert", "late"}}); // nothing is delivered after termination
    // Launch, open, foreground and terminate make four; the late push would be a fifth. The
    // foreground call is noted as inactive because the state changes after it, not before.
    EXPECT_EQ(delegate->calls.size(), 4u);
    EXPECT_EQ(delegate->calls[2], "foreground (inactive)");
    EXPECT_EQ(delegate->calls[3], "terminate (active)");
}

TEST_F(ApplicationTest, PlainLaunchHasNoOptions)
{
    app().launch(delegate);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch (inactive)"}));
    EXPECT_FALSE(delegate->launchOptions);
}

TEST_F(ApplicationTest, OpensOnlyWebAndStoreLinks)
{
    std::vector<std::string> handed;
    // Stands in for the system's browser. It is handed accepted links and should never see a
    // refused one.
    app().setURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case. A text without a scheme is refused, and so is
    // one with a line break, even behind an accepted scheme.
    const std::vector<Case> cases = {
        {"http://example.com/apps/AppFinder.txt", true},
        {"https://example.com/a?b=c&d=e", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"itms-apps://itunes.apple.com/app/id100000001", true},
        {"itms://itunes.apple.com/app/id100000001", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"example.com", false},
        {"", false},
        {"http://example.com/\nsecond line", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app().openURL(c.url), c.opens);
        // Accepted links are expected unchanged, so the upper-case address must come out in upper
        // case, both in the application's own list and at the opener.
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(app().openedURLs(), expected);
    EXPECT_EQ(handed, expected);
}

TEST_F(ApplicationTest, DeviceTokenArrivesLaterAndStaysWithTheDataFolder)
{
    app().launch(delegate);
    app().registerForRemoteNotificationTypes(ui::RemoteNotificationTypeBadge | ui::RemoteNotificationTypeSound |
                                             ui::RemoteNotificationTypeAlert);
    EXPECT_EQ(delegate->calls.size(), 1u); // not at once
    runFor(0.2);
    ASSERT_EQ(delegate->tokens.size(), 1u);
    EXPECT_EQ(delegate->tokens[0].size(), 32u);
    EXPECT_EQ(delegate->calls.back(), "token (active)");

    restart();
    app().launch(delegate);
    app().registerForRemoteNotificationTypes(7);
    runFor(0.2);
    ASSERT_EQ(delegate->tokens.size(), 1u);
    // Kept to show that a second data folder yields a different token.
    const auto first = delegate->tokens[0];

    // Another data folder is another device.
    testsupport::TempDir other;
    // The folder changes while the application keeps running, so a registration has to look for
    // the token in the current folder and not reuse the one obtained before. The delegate stays
    // the same too, so the count goes on to 2 and 3.
    fnd::setDataDirectory(other.path());
    app().registerForRemoteNotificationTypes(7);
    runFor(0.2);
    ASSERT_EQ(delegate->tokens.size(), 2u);
    EXPECT_NE(delegate->tokens[1], first);

    // A damaged token file is kept aside and replaced.
    const auto file = other.path() / "device-token";
    other.write("device-token", "not hexadecimal\n");
    app().registerForRemoteNotificationTypes(7);
    runFor(0.2);
    ASSERT_EQ(delegate->tokens.size(), 3u);
    EXPECT_EQ(delegate->tokens[2].size(), 32u);
    EXPECT_TRUE(std::filesystem::exists(other.path() / "device-token.unreadable"));
    // Points back to the fixture's folder before the local one goes out of scope.
    fnd::setDataDirectory(data.path());
}

TEST_F(ApplicationTest, PushSwitchedOffInTheSettingsFailsTheRegistration)
{
    // Settings hold text, so the switch is the word "false". A registration still gets an answer,
    // but it is the failure callback, and no token file is written.
    fnd::Settings::shared().set("push.enabled", "false");
    app().launch(delegate);
    app().registerForRemoteNotificationTypes(7);
    runFor(0.2);
    EXPECT_EQ(delegate->calls.back(), "token failure (active)");
    EXPECT_TRUE(delegate->tokens.empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "device-token"));
}

TEST_F(ApplicationTest, LocalNotificationsAreDeliveredInFireDateOrderAndLeaveTheSchedule)
{
    app().launch(delegate);
    // Scheduled in the wrong order on purpose: the schedule sorts by fire date, so "sooner" is
    // listed first.
    app().scheduleLocalNotification(reminder(20, "later"));
    app().scheduleLocalNotification(reminder(10, "sooner"));
    ASSERT_EQ(app().scheduledLocalNotifications().size(), 2u);
    EXPECT_EQ(app().scheduledLocalNotifications()[0].alertBody, "sooner");

    // At 9.9 s just the launch has been noted; 0.2 s later the first reminder, due at 10 s, has
    // passed.
    runFor(9.9);
    EXPECT_EQ(delegate->calls.size(), 1u);
    runFor(0.2);
    EXPECT_EQ(delegate->calls.back(), "local sooner (active)");
    EXPECT_EQ(app().scheduledLocalNotifications().size(), 1u);
    runFor(10);
    EXPECT_EQ(delegate->calls.back(), "local later (active)");
    EXPECT_TRUE(app().scheduledLocalNotifications().empty());

    app().scheduleLocalNotification(reminder(5, "cancelled"));
    app().cancelAllLocalNotifications();
    runFor(10);
    // The launch and two deliveries; the cancelled reminder adds nothing.
    EXPECT_EQ(delegate->calls.size(), 3u);
}

TEST_F(ApplicationTest, LocalNotificationsOutliveTheProcess)
{
    app().launch(delegate);
    // Kept in a variable so that the entry read back from disk can be compared as a whole,
    // including user info, badge, sound and time zone.
    const auto kept = reminder(3 * 86400, "come back");
    app().scheduleLocalNotification(kept);
    app().scheduleLocalNotification(reminder(60, "fires while not running"));

    restart();
    // Moves time 120 s on with no application running, past the reminder due at 60 s but far short
    // of the one due in three days.
    clock->setWallTime(clock->timeIntervalSinceReferenceDate() + 120);
    app().launch(delegate);
    // The one that fell due while nothing ran is dropped, not delivered; the other is kept whole.
    EXPECT_EQ(app().scheduledLocalNotifications(), std::vector<ui::LocalNotification>{kept});
    // The remaining wait is three days less the 120 s already skipped, so the kept reminder falls
    // due within this run.
    runFor(3 * 86400);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch (inactive)", "local come back (active)"}));
}

TEST_F(ApplicationTest, AWallClockJumpDelaysANotificationByMinutesAtMost)
{
    app().launch(delegate);
    app().scheduleLocalNotification(reminder(3600, "after the jump"));
    // The machine slept: wall time moved on an hour, the monotonic clock did not.
    clock->setWallTime(clock->timeIntervalSinceReferenceDate() + 3600);
    // A timer set once for the full 3600 s would have 3300 s left at this point. Delivery by now
    // means the wall clock is looked at again at shorter intervals.
    runFor(300);
    EXPECT_EQ(delegate->calls.back(), "local after the jump (active)");
}

TEST_F(ApplicationTest, NotificationsFallingDueInTheBackgroundAreDropped)
{
    app().launch(delegate);
    app().scheduleLocalNotification(reminder(10, "missed"));
    app().enterBackground();
    // The reminder falls due at 10 s, in the middle of the background stay. It is neither
    // delivered then nor made up for on the return, and it still leaves the schedule.
    runFor(20);
    app().enterForeground();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch (inactive)", "foreground (inactive)"}));
    EXPECT_TRUE(app().scheduledLocalNotifications().empty());
}

TEST_F(ApplicationTest, UnreadableScheduleIsMovedAsideAndStartsEmpty)
{
    // Three kinds of damage: text that is not JSON, a member of the wrong type, and valid JSON
    // whose top level is not an object.
    const std::vector<std::string> bad = {
        "{ not json",
        R"({"scheduled": [{"fireDate": "tomorrow"}]})",
        R"([1, 2, 3])",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // Without this the application could answer from the schedule it read for the previous
        // text.
        restart();
        // Empties the folder, since a file set aside for the previous text would satisfy the check
        // below by itself.
        for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove(entry.path());
        data.write(ui::LocalNotificationSchedule::kFileName, text);
        // Asking for the schedule is enough to read the file and move it aside; no launch is
        // needed. The file must therefore be in place before this first question.
        EXPECT_TRUE(app().scheduledLocalNotifications().empty());
        ASSERT_TRUE(std::filesystem::exists(data.path() / "notifications.json.unreadable"));
        EXPECT_FALSE(std::filesystem::exists(data.path() / "notifications.json"));
    }
}

TEST_F(ApplicationTest, DelegatesAreMadeByTheirRegisteredClassName)
{
    EXPECT_EQ(ui::delegateClassName<RecordingDelegate>(), "RecordingDelegate");
    EXPECT_TRUE(ui::isDelegateClassRegistered("RecordingDelegate"));
    EXPECT_TRUE(std::dynamic_pointer_cast<RecordingDelegate>(ui::makeDelegate("RecordingDelegate")));
    // An unknown name gives an empty result and no exception, so a caller has to check it.
    EXPECT_FALSE(ui::makeDelegate("NoSuchDelegate"));
}

TEST(LocalNotificationTest, JsonFormRoundTripsAndNamesBadMembers)
{
    ui::LocalNotification n;
    n.fireDate = 123456.5;
    n.timeZone = "Asia/Tokyo";
    n.soundName = "default";
    n.alertAction = "Play";
    n.alertBody = "Time to play";
    n.userInfo = nlohmann::json{{"interval", 7}, {"url", "https://example.com"}};
    n.applicationIconBadgeNumber = 1;
    EXPECT_EQ(ui::LocalNotification::fromJson(n.toJson()), n);
    // Absent members keep their defaults, so an empty object is valid and equals a new
    // notification.
    EXPECT_EQ(ui::LocalNotification::fromJson(nlohmann::json::object()), ui::LocalNotification{});

    // Caught by hand because the message matters as well as the type: it has to name the member
    // that was wrong.
    try {
        ui::LocalNotification::fromJson({{"alertBody", 5}});
        FAIL() << "a number as the alert body was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("alertBody"), std::string::npos);
    }
    EXPECT_THROW(ui::LocalNotification::fromJson({{"userInfo", "text"}}), std::invalid_argument);
    EXPECT_THROW(ui::LocalNotification::fromJson(nlohmann::json::array()), std::invalid_argument);
}

} // namespace
