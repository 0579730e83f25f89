/*
 * Checks how a push or a reminder turns into an opened link, an alert or nothing, and how
 * reminders are placed on the calendar. One that arrives while the application is not active opens
 * its link, if it has one, at once; in use, an alert appears and its OK button opens the link. The
 * manager remembers a single link for its alerts, so a later alert replaces or clears the link of
 * an earlier one. Results are read from the shared application, the visible alerts, the push
 * client's count and the captured log. The schedule tests depend on a fixed time zone and a clock
 * set before scheduling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "kit/social/NotificationManager.h"
#include "platform/clients/push/Analytics.h"
#include "platform/ui/LaunchOptions.h"
#include "platform/ui/LocalNotification.h"
#include "tests/platform/clients/ServiceTestWorld.h"

namespace {

class NotificationManagerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // A new manager for each test means that no remembered link carries over from the one
        // before.
        manager = std::make_shared<kit::NotificationManager>();
        // Starting from 5 lets a test tell a badge that was cleared from one that nobody touched.
        ui::Application::shared().setApplicationIconBadgeNumber(5);
    }

    const std::vector<std::string>& opened() const { return ui::Application::shared().openedURLs(); }
    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::visibleAlerts(); }
    // Titles come in index order, so a position in the result is also the number to pass to
    // dismissWithClickedButtonIndex: with Cancel and OK, 0 and 1.
    static std::vector<std::string> buttonsOf(const ui::AlertView& alert)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i));
        return titles;
    }

    std::shared_ptr<kit::NotificationManager> manager;
};

// The two payloads differ in the top-level url, which decides the path: with it the manager opens
// or offers the link itself, without it the push client does the handling.
const nlohmann::json kPushWithURL = {{"aps", {{"alert", "See the new theme"}}}, {"url", "http://www.example.com/news"}};
const nlohmann::json kPushWithoutURL = {{"aps", {{"alert", "Just saying hi"}}}};

TEST_F(NotificationManagerTest, ATappedPushWithAURLOpensItAtOnceAndIsCountedTwiceAtLaunch)
{
    ui::LaunchOptions options;
    options.remoteNotification = kPushWithURL;
    // Both kinds of notification are present, so the test shows that the remote one wins and that
    // the reminder's link and log line do not appear.
    options.localNotification = ui::LocalNotification{};
    options.localNotification->userInfo = nlohmann::json{{"alert", "ignored"}, {"url", "http://www.example.com/reminder"}};
    manager->processNotificationFromLaunchOptions(&options); // the application is not active yet
    EXPECT_EQ(opened(), std::vector<std::string>{"http://www.example.com/news"});
    EXPECT_TRUE(alerts().empty());
    // Two counts for one tap are expected at launch. A push without a URL, passed to
    // processRemoteNotification while not active, gives one.
    EXPECT_EQ(push::Analytics::appOpensCounted(), 2);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(loggedContaining("Handling remote notification from app start: "));
    EXPECT_FALSE(loggedContaining("Handling local notification"));
}

TEST_F(NotificationManagerTest, ALaunchFromATappedReminderOpensItsLinkAndAPlainLaunchDoesNothing)
{
    // Null options stand for a plain launch. The badge staying at 5 shows that the manager
    // returned without processing anything.
    manager->processNotificationFromLaunchOptions(nullptr);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 5);
    ui::LaunchOptions options;
    options.localNotification = ui::LocalNotification{};
    options.localNotification->userInfo = nlohmann::json{{"interval", 40}, {"alert", "Get it"}, {"url", "itms-apps://store.example.net/app/id1"}};
    manager->processNotificationFromLaunchOptions(&options);
    EXPECT_EQ(opened(), std::vector<std::string>{"itms-apps://store.example.net/app/id1"});
    // The push client's count covers pushes only; opening a reminder adds nothing to it.
    EXPECT_EQ(push::Analytics::appOpensCounted(), 0);
    EXPECT_TRUE(loggedContaining("Handling local notification from app start: "));
}

TEST_F(NotificationManagerTest, APushWithoutAURLIsLeftToThePushClientsOwnHandling)
{
    manager->processRemoteNotification(kPushWithoutURL); // not active: the client shows nothing
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(push::Analytics::appOpensCounted(), 1);
    makeActive();
    // The badge is raised again so that the zero expected below can only come from the second
    // call.
    ui::Application::shared().setApplicationIconBadgeNumber(5);
    manager->processRemoteNotification(kPushWithoutURL);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "TAVRO Lite"); // the bundle name
    EXPECT_EQ(alerts()[0]->message(), "Just saying hi");
    // The client's own alert has a single OK button, unlike the manager's alerts, which begin with
    // Cancel.
    EXPECT_EQ(buttonsOf(*alerts()[0]), std::vector<std::string>{"OK"});
    // This is still the one count from the inactive call at the start; the push received in use
    // adds none.
    EXPECT_EQ(push::Analytics::appOpensCounted(), 1);
    EXPECT_TRUE(opened().empty());
}

TEST_F(NotificationManagerTest, APushWithAURLInUseOffersItAndOKOpensItOnce)
{
    makeActive();
    manager->processRemoteNotification(kPushWithURL);
    ASSERT_EQ(alerts().size(), 1u);
    const auto alert = alerts()[0];
    EXPECT_EQ(alert->title(), "TAVRO Lite"); // the localized application title
    EXPECT_EQ(alert->message(), "See the new theme");
    EXPECT_EQ(buttonsOf(*alert), (std::vector<std::string>{"Cancel", "OK"}));
    // While the alert waits for an answer, nothing may be opened or counted yet.
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(push::Analytics::appOpensCounted(), 0);
    // Index 1 is OK. Confirming opens the link and empties the remembered one, which keeps a
    // second confirmation from opening it again.
    ASSERT_TRUE(alert->dismissWithClickedButtonIndex(1));
    EXPECT_EQ(opened(), std::vector<std::string>{"http://www.example.com/news"});
    EXPECT_EQ(manager->remoteUrl(), std::string());

    manager->processRemoteNotification(kPushWithURL);
    // The first alert left the list when it was dismissed, so the new one is at index 0.
    // Cancelling keeps the opened list at its one earlier entry.
    ASSERT_TRUE(alerts().at(0)->dismissWithClickedButtonIndex(0)); // cancel
    EXPECT_EQ(opened().size(), 1u);
}

// One payload and the alert expected from it. The message is not compared when title is absent,
// because the test returns before that check.
struct AlertCase {
    const char* name;
    nlohmann::json payload;
    std::optional<std::string> title;   // none: no alert
    std::string message;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const AlertCase& param, std::ostream* out) { *out << param.name; }

class NotificationAlertTest : public NotificationManagerTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(NotificationAlertTest, TheAlertsTextAndTitleComeFromThePayloadOrTheApplication)
{
    // The alert step is called directly, so an alert is expected here although makeActive was not
    // called.
    manager->processNotificationWithAlert(GetParam().payload);
    if (!GetParam().title) {
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(loggedContaining("No alert could be found in the push notification: "));
        return;
    }
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), *GetParam().title);
    EXPECT_EQ(alerts()[0]->message(), GetParam().message);
}

// The text is taken from aps.alert first, either as a string or as an object with a body, and from
// the top-level alert after that. An empty string counts as absent, so an empty aps.alert beside a
// top-level "top" gives "top". The number 12 is not accepted as text, and a url alone does not
// bring up an alert. An empty title falls back to the application's in the same way.
INSTANTIATE_TEST_SUITE_P(
    Payloads, NotificationAlertTest,
    ::testing::Values(AlertCase{"ApsAlert", {{"aps", {{"alert", "from aps"}}}, {"alert", "top"}}, "TAVRO Lite", "from aps"},
                      AlertCase{"EmptyApsAlertFallsBackToTopLevel", {{"aps", {{"alert", ""}}}, {"alert", "top"}, {"url", "http://x.example"}},
                                "TAVRO Lite", "top"},
                      AlertCase{"StructuredApsAlertBody", {{"aps", {{"alert", {{"body", "structured"}}}}}}, "TAVRO Lite", "structured"},
                      AlertCase{"OwnTitle", {{"alert", "text"}, {"title", "News"}}, "News", "text"},
                      AlertCase{"EmptyTitleGivesTheApplications", {{"alert", "text"}, {"title", ""}}, "TAVRO Lite", "text"},
                      AlertCase{"NoTextAtAll", {{"aps", {{"alert", ""}}}, {"url", "http://x.example"}}, std::nullopt, ""},
                      AlertCase{"TextOfTheWrongKind", {{"alert", 12}}, std::nullopt, ""}));

TEST_F(NotificationManagerTest, WithoutAnyTitleTheAlertHasNone)
{
    // The strings file is replaced by one with an empty application title, and the bundle is reset
    // and given just this directory, so no other title is left to fall back on.
    resources.write("strings/en/Localizable.json", R"({"ApplicationTitle": "", "SubmitCancel": "Cancel"})");
    fnd::Bundle::main().reset();
    fnd::Bundle::main().addResourceDirectory(resources.path());
    manager->processNotificationWithAlert({{"alert", "text"}});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "");
}

TEST_F(NotificationManagerTest, AnAlertWithoutAURLLeavesNothingToOpenForTheOneBeforeIt)
{
    manager->processNotificationWithAlert({{"alert", "first"}, {"url", "http://www.example.com/1"}});
    // An alert without a url clears the link remembered for the first one. The first alert still
    // has its OK button, since its buttons were set when it was shown, but confirming it now opens
    // nothing.
    manager->processNotificationWithAlert({{"alert", "second"}});
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(buttonsOf(*alerts()[1]), std::vector<std::string>{"Cancel"});
    ASSERT_TRUE(alerts()[0]->dismissWithClickedButtonIndex(1));
    EXPECT_TRUE(opened().empty());
}

TEST_F(NotificationManagerTest, OfTwoAlertsWithURLsEitherConfirmationOpensTheSecondsURLOnce)
{
    manager->processNotificationWithAlert({{"alert", "first"}, {"url", "http://www.example.com/1"}});
    manager->processNotificationWithAlert({{"alert", "second"}, {"url", "http://www.example.com/2"}});
    // A copy of the list is kept because a dismissed alert drops out of the visible ones, which
    // would shift the indexes used below.
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 2u);
    // The second alert has overwritten the remembered link, so confirming the first opens /2, not
    // /1. That also empties the link, so the second confirmation has nothing left to open.
    ASSERT_TRUE(shown[0]->dismissWithClickedButtonIndex(1));
    EXPECT_EQ(opened(), std::vector<std::string>{"http://www.example.com/2"});
    ASSERT_TRUE(shown[1]->dismissWithClickedButtonIndex(1));
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(NotificationManagerTest, AReminderInUseShowsItsTextAndOffersItsLinkOnlyWhenItHasOne)
{
    makeActive();
    ui::LocalNotification reminder;
    // The interval and action entries have no effect on the alert: its title is the application's
    // and its buttons are Cancel and OK.
    reminder.userInfo = nlohmann::json{{"interval", 60}, {"action", "More Games"}, {"alert", "More to play"}, {"url", "http://www.example.com/apps"}};
    manager->processLocalNotification(reminder);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "TAVRO Lite");
    EXPECT_EQ(alerts()[0]->message(), "More to play");
    EXPECT_EQ(buttonsOf(*alerts()[0]), (std::vector<std::string>{"Cancel", "OK"}));
    ASSERT_TRUE(alerts()[0]->dismissWithClickedButtonIndex(1));
    EXPECT_EQ(opened(), std::vector<std::string>{"http://www.example.com/apps"});

    reminder.userInfo = nlohmann::json{{"interval", 3}, {"action", "Play"}, {"alert", "Come back"}};
    manager->processLocalNotification(reminder);
    // The count is 1 and not 2 because the first alert was dismissed above. Without a url there is
    // no OK button, so the user can only close the text.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(buttonsOf(*alerts()[0]), std::vector<std::string>{"Cancel"});
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(NotificationManagerTest, ATappedReminderWithoutALinkOnlyClearsTheBadge)
{
    ui::LocalNotification reminder;
    reminder.userInfo = nlohmann::json{{"interval", 3}, {"action", "Play"}, {"alert", "Come back"}};
    // Without makeActive the reminder is treated as tapped from outside the application, so its
    // text is not shown a second time as an alert.
    manager->processLocalNotification(reminder);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(opened().empty());
}

// Reminders fall at noon of the local calendar's day; the time zone is a fixed rule so the
// test needs no time-zone database.
class ReminderScheduleTest : public NotificationManagerTest {
protected:
    // A POSIX rule, in which the sign is reversed: CET-1 is one hour ahead of UTC. Summer time
    // starts on the last Sunday of March and ends on the last Sunday of October at 3:00. In 2025
    // these are 30 March and 26 October.
    static constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

    void SetUp() override
    {
        const char* previous = std::getenv("TZ");
        // The value is copied into a string now, because the pointer from getenv may no longer be
        // valid after setenv.
        if (previous) savedZone = previous;
        hadZone = previous != nullptr;
        setenv("TZ", kZone, 1);
        // Makes the C library take up the new zone before the base set-up and the launch run.
        tzset();
        NotificationManagerTest::SetUp();
        ui::Application::shared().launch(nullptr);
    }
    void TearDown() override
    {
        NotificationManagerTest::TearDown();
        // An empty TZ and an unset one are different things, so hadZone decides between putting
        // the old value back and removing the variable.
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Reference-date seconds of a local wall time.
    static double localTime(int year, int month, int day, int hour, int minute)
    {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0: 2025 becomes 125 and May becomes 4.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // With -1, mktime works out from the zone rule whether summer time applies. With 0, noon
        // on 17 June would be read as standard time and come out an hour late.
        tm.tm_isdst = -1;
        return fnd::referenceFromUnix(static_cast<double>(std::mktime(&tm)));
    }
    void setNow(double sinceReference) { clock->setWallTime(sinceReference); }

    std::string savedZone;
    bool hadZone = false;
};

struct NoonCase {
    int month, day, hour, minute, interval;
    double expectedDelay; // seconds from now to the fire date
};

TEST_F(ReminderScheduleTest, EachReminderFiresAtNoonOfItsDay)
{
    constexpr double kHour = 3600;
    // The day is now plus interval times 86400 s, and the reminder fires at noon of that local
    // day. From 23:30 on 8 May, 3 days lead to 11 May, whose noon is 2 days, 12 hours and 30
    // minutes away. At noon with interval 0 the delay is 0. From 8:00 on 25 October, one day leads
    // to 7:00 on the 26th because of the extra hour, and noon is 28 + 1 = 29 hours away.
    for (const NoonCase& c : {NoonCase{5, 8, 23, 30, 3, 2 * 86400 + 12 * kHour + 30 * 60},
                              NoonCase{5, 8, 0, 10, 3, 3 * 86400 + 11 * kHour + 50 * 60},
                              NoonCase{5, 8, 12, 0, 0, 0},
                              NoonCase{5, 8, 13, 0, 1, 23 * kHour},
                              // The days are counted in 86400 s: before the clocks go forward,
                              // 23:30 plus one such day is already 00:30 of the second day.
                              NoonCase{3, 29, 23, 30, 1, 36 * kHour + 30 * 60 - kHour},
                              NoonCase{10, 25, 8, 0, 1, 29 * kHour}}) {
        setNow(localTime(2025, c.month, c.day, c.hour, c.minute));
        // Read after the clock is set, so the delay is measured from the same moment the manager
        // sees.
        const double now = fnd::timeIntervalSinceReferenceDate();
        manager->scheduleLocalNotifications({kit::makeLocalNotificationEntry(c.interval, "Play", "Come back")});
        const auto pending = ui::Application::shared().scheduledLocalNotifications();
        // One reminder per round, as each call replaces what the previous round scheduled.
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_DOUBLE_EQ(pending[0].fireDate - now, c.expectedDelay) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST_F(ReminderScheduleTest, SchedulingReplacesEveryPendingReminderInListOrder)
{
    setNow(localTime(2025, 5, 8, 9, 0));
    manager->scheduleLocalNotifications({kit::makeLocalNotificationEntry(7, "Play", "Seven")});
    // Drops the log line of the reminder about to be replaced, so the comparison below sees just
    // the two new lines.
    logLines.clear();
    const std::vector<kit::LocalNotificationEntry> list = {
        kit::makeLocalNotificationEntry(40, "Get the Full Edition", "All themes are open!", "itms-apps://store.example.net/app/id1"),
        kit::makeLocalNotificationEntry(3, "Play", "Games left: 15"),
    };
    manager->scheduleLocalNotifications(list);
    const auto pending = ui::Application::shared().scheduledLocalNotifications(); // by fire date
    ASSERT_EQ(pending.size(), 2u);
    // Pending reminders are sorted by fire date: 3 days from 8 May is 11 May, ahead of 17 June for
    // the 40 days, so the list order is reversed here. The userInfo holds the whole entry, which
    // is how a tapped reminder still knows its link.
    EXPECT_EQ(*pending[0].userInfo, list[1]);
    EXPECT_EQ(*pending[1].userInfo, list[0]);
    EXPECT_EQ(pending[1].alertAction, "Get the Full Edition");
    EXPECT_EQ(pending[1].alertBody, "All themes are open!");
    EXPECT_EQ(pending[1].soundName, ui::LocalNotification::kDefaultSoundName);
    EXPECT_EQ(pending[1].timeZone, ui::LocalNotification::defaultTimeZone());
    EXPECT_EQ(pending[1].applicationIconBadgeNumber, 1);
    EXPECT_DOUBLE_EQ(pending[1].fireDate, localTime(2025, 6, 17, 12, 0));
    // In list order; 2025-06-17 12:00 CEST is 10:00 UTC.
    EXPECT_EQ(logLines, (std::vector<std::string>{"Scheduled notification for 2025-06-17 10:00:00 +0000",
                                                  "Scheduled notification for 2025-05-11 10:00:00 +0000"}));

    // An empty list cancels what is pending and schedules nothing new.
    manager->scheduleLocalNotifications({});
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());
}

TEST_F(ReminderScheduleTest, AnEntryWithoutWholeDaysIsLeftOutWithALogLine)
{
    // The first entry's interval is the text "3" and the second has none, so both are left out.
    // The third is still scheduled: a bad entry does not stop the rest.
    manager->scheduleLocalNotifications({{{"interval", "3"}, {"alert", "x"}}, {{"alert", "y"}}, kit::makeLocalNotificationEntry(1, "Play", "z")});
    const auto pending = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].alertBody, "z");
    // rfind with start position 0 can match only at the beginning of a line, so lines are counted
    // by their opening words, whatever follows them.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const auto& line) { return line.rfind("A reminder without a whole number of days is not scheduled", 0) == 0; }),
              2);
}

} // namespace
