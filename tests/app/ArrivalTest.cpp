/*
 * Checks what happens when a player arrives, by a launch or by a return from the background: the
 * arrival time is stored, a long absence may grant the games missing to the next theme, and the
 * local reminders are scheduled to suit the new count. The pure functions for the gift and the
 * reminder list are tested directly. The other tests store a record, launch the delegate, move the
 * clock with awayFor and read the results from the shared application, the defaults and the record
 * store.
 */
#include <gtest/gtest.h>

#include "app/ComebackGift.h"
#include "app/ReminderList.h"
#include "kit/promo/AppFinder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LocalNotification.h"
#include "screens/PlayerRecord.h"
#include "screens/RootViewController.h"
#include "tests/app/AppTestSupport.h"

namespace {

constexpr double kDay = 86400.0;

// One call of isComebackGiftDue: missing is the number of games still lacking for the next theme,
// and due the expected answer.
struct GiftCase {
    double previous; // 0: no earlier arrival
    double away;     // seconds since it
    std::int32_t missing;
    bool due;
};

// The limit is exclusive: exactly 20 days gives nothing, one second more does. No gift is due
// either without an earlier arrival, with one that lies in the future, or when the missing count
// is zero or negative.
TEST(ComebackGiftTest, MoreThanTwentyDaysAwayWithAThemeStillLocked)
{
    constexpr double kNow = 700000000.0;
    for (const GiftCase& c : {GiftCase{kNow - 21 * kDay, 21 * kDay, 5, true}, GiftCase{kNow - 20 * kDay, 20 * kDay, 5, false},
                              GiftCase{kNow - 20 * kDay - 1, 20 * kDay + 1, 5, true}, GiftCase{0, kNow, 5, false},
                              GiftCase{kNow + 100, -100, 5, false}, GiftCase{kNow - 30 * kDay, 30 * kDay, 0, false},
                              GiftCase{kNow - 30 * kDay, 30 * kDay, -3, false}, GiftCase{kNow - 30 * kDay, 30 * kDay, 1, true}}) {
        // previous + away comes to kNow in each row, so the rows differ in the earlier arrival and
        // the missing count, not in the present time.
        EXPECT_EQ(app::isComebackGiftDue(c.previous, c.previous + c.away, c.missing), c.due)
            << "away " << c.away << " s, missing " << c.missing;
    }
}

class ArrivalTest : public apptest::AppTest {
protected:
    // Call it before launch, so that the delegate starts from this count. A failed ASSERT leaves
    // just this helper; the test itself goes on.
    static void storeGamesPlayed(std::int32_t games)
    {
        screens::PlayerRecord record;
        record.totalPlayCount = games;
        ASSERT_TRUE(screens::PlayerRecordStore::save(record));
    }
    // Sorted, so the order of scheduling does not matter, but duplicates are kept: a reminder left
    // over from an earlier arrival would show up as a repeated interval.
    static std::vector<int> pendingIntervals()
    {
        std::vector<int> intervals;
        for (const auto& n : ui::Application::shared().scheduledLocalNotifications()) intervals.push_back(n.userInfo->at("interval").get<int>());
        std::sort(intervals.begin(), intervals.end());
        return intervals;
    }
    // The pointer leads into a static copy that the next call replaces, so finish with one
    // reminder before asking for another. Null when none has that interval.
    static const ui::LocalNotification* pendingOf(int interval)
    {
        static std::vector<ui::LocalNotification> pending;
        pending = ui::Application::shared().scheduledLocalNotifications();
        for (const auto& n : pending) {
            if (n.userInfo->at("interval") == interval) return &n;
        }
        return nullptr;
    }
};

TEST_F(ArrivalTest, TheFirstLaunchStoresItsTimeClearsTheBadgeAndSchedulesTheRemindersAtNoon)
{
    // A badge that is not zero beforehand, so the 0 expected below proves that the launch cleared
    // it.
    ui::Application::shared().setApplicationIconBadgeNumber(3);
    const auto delegate = launch();
    EXPECT_DOUBLE_EQ(fnd::UserDefaults::standard().doubleForKey("applt"), fnd::timeIntervalSinceReferenceDate());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(ui::Application::shared().enabledRemoteNotificationTypes(), 7u);
    EXPECT_EQ(delegate->rootVC()->totalPlayCount(), 0);

    // 0 games played: all five reminders.
    EXPECT_EQ(pendingIntervals(), (std::vector<int>{3, 7, 20, 40, 60}));
    const double now = fnd::timeIntervalSinceReferenceDate();
    for (const auto& n : ui::Application::shared().scheduledLocalNotifications()) {
        const std::tm local = localTimeOf(n.fireDate);
        EXPECT_EQ(local.tm_hour, 12);
        EXPECT_EQ(local.tm_min, 0);
        EXPECT_EQ(local.tm_sec, 0);
        const int interval = n.userInfo->at("interval").get<int>();
        // Moving to noon shifts the time by less than a day either way. For the interval 3, a
        // launch at 15:00 has noon of the third day 2 days 21 hours ahead, one at 09:00 has it 3
        // days 3 hours ahead; both lie between 2 and 4 days.
        EXPECT_GT(n.fireDate, now + (interval - 1) * kDay);
        EXPECT_LT(n.fireDate, now + (interval + 1) * kDay);
        EXPECT_EQ(n.applicationIconBadgeNumber, 1);
    }
    const auto* full = pendingOf(40);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->alertAction, "Get the Full Edition");
    EXPECT_EQ(full->alertBody, fnd::localized("FullGamePromoLabel"));
    EXPECT_EQ(full->userInfo->at("url"), delegate->getFullVersionAppLink());
    const auto* more = pendingOf(60);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->alertAction, "More Games");
    EXPECT_EQ(more->alertBody, delegate->appFinder()->getMoreGamesPrompt());
    EXPECT_EQ(more->userInfo->at("url"), delegate->appFinder()->getMoreGamesLink());
    for (const int interval : {3, 7}) {
        const auto* play = pendingOf(interval);
        ASSERT_TRUE(play);
        EXPECT_EQ(play->alertAction, "Play");
        EXPECT_EQ(play->alertBody, "Games left to unlock the next theme: 15");
        EXPECT_FALSE(play->userInfo->contains("url"));
    }
    EXPECT_EQ(pendingOf(20)->alertBody, "You have just unlocked a new theme!");
}

// One absence: games stored before the launch, seconds away, then the count and the pending
// intervals expected after the return. intervals must be in ascending order to match
// pendingIntervals.
struct ReturnCase {
    const char* name;
    std::int32_t games;
    double away;
    std::int32_t gamesAfter;
    std::vector<int> intervals;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReturnCase. It makes a failure show the case's name in place of raw bytes; the test names
// themselves still end in the case's number.
void PrintTo(const ReturnCase& param, std::ostream* out) { *out << param.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ArrivalTest.
class ComebackReturnTest : public ArrivalTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ComebackReturnTest, AReturnGrantsTheMissingGamesAfterMoreThanTwentyDaysAndReschedules)
{
    const auto& c = GetParam();
    storeGamesPlayed(c.games);
    // The launch is itself an arrival and stores the time from which the absence is measured.
    const auto delegate = launch();
    awayFor(c.away);
    EXPECT_DOUBLE_EQ(fnd::UserDefaults::standard().doubleForKey("applt"), fnd::timeIntervalSinceReferenceDate());
    EXPECT_EQ(delegate->rootVC()->totalPlayCount(), c.gamesAfter);
    // Read back from the store, not from the controller, to show that the gift was written and not
    // merely held in memory.
    EXPECT_EQ(screens::PlayerRecordStore::load().record.totalPlayCount, c.gamesAfter); // saved at once
    EXPECT_EQ(pendingIntervals(), c.intervals);
}

// The gift fills the count up to the next theme: 10 becomes 15 and 35 becomes 50. The reminders
// follow the count after the gift: below 15 all five are pending, at 15 the one for 3 days is
// gone, and at 50 just those for 40 and 60 days remain.
INSTANTIATE_TEST_SUITE_P(
    Absences, ComebackReturnTest,
    ::testing::Values(ReturnCase{"TenGamesBackAfter21Days", 10, 21 * kDay, 15, {7, 20, 40, 60}},
                      ReturnCase{"ThirtyFiveGamesBackAfter21Days", 35, 21 * kDay, 50, {40, 60}},
                      ReturnCase{"FiftyGamesNothingToGrant", 50, 21 * kDay, 50, {40, 60}},
                      ReturnCase{"ExactlyTwentyDaysIsNotEnough", 10, 20 * kDay, 10, {3, 7, 20, 40, 60}},
                      ReturnCase{"TwentyDaysAndOneSecond", 10, 20 * kDay + 1, 15, {7, 20, 40, 60}},
                      ReturnCase{"FourteenGamesBackTheNextDay", 14, kDay, 14, {3, 7, 20, 40, 60}},
                      ReturnCase{"TheClockSetBack", 10, -30 * kDay, 10, {3, 7, 20, 40, 60}}));

TEST_F(ArrivalTest, OneGameFromTheFirstTierTheThreeDayReminderSaysSo)
{
    storeGamesPlayed(14);
    launch();
    EXPECT_EQ(pendingOf(3)->alertBody, "Games left to unlock the next theme: 1");
    EXPECT_EQ(pendingOf(7)->alertBody, "Games left to unlock the next theme: 1");
}

TEST_F(ArrivalTest, TheUnlockTextIsTakenAfterTheGiftAndASecondReturnSoonAfterGrantsNothing)
{
    storeGamesPlayed(10);
    const auto delegate = launch();
    awayFor(21 * kDay);
    EXPECT_EQ(delegate->rootVC()->totalPlayCount(), 15);
    // Taken before the gift the text would say 5, as 10 games are 5 short of 15. With 15 played it
    // counts towards the theme after that, again 15 games away.
    EXPECT_EQ(pendingOf(7)->alertBody, "Games left to unlock the next theme: 15");
    // Measured from the last return, 19 days are too few. Measured from the launch it would be 40
    // days and a second gift, so this also shows that a return renews the stored time.
    awayFor(19 * kDay);
    EXPECT_EQ(delegate->rootVC()->totalPlayCount(), 15);
    EXPECT_EQ(pendingIntervals(), (std::vector<int>{7, 20, 40, 60}));
}

// Runs without the AppTest fixture, so it fills the shared main bundle with its own short strings
// and resets it before and after. The rows are compared as a sequence: 40 and 60 come first, then
// 3, 7 and 20.
TEST(ReminderListTest, EveryRowComesInOrderAndTheFinderGivesTheSixtyDayOne)
{
    testsupport::TempDir resources;
    resources.write("strings/en/Localizable.json", R"({"FullVersionAlertTitle": "Full", "FullGamePromoLabel": "Promo",
        "MoreGamesTitle": "More", "PlayButtonTitle": "Play", "JustUnlockLabel": "Unlocked"})");
    auto& bundle = fnd::Bundle::main();
    bundle.reset();
    bundle.addResourceDirectory(resources.path());
    app::ReminderTexts texts;
    texts.fullVersionLink = "itms-apps://store/app/id1";
    texts.moreGames = app::ReminderTexts::MoreGames{"See more games?", "itms-apps://store/apps/maker"};
    // With no games played no row is left out, so the whole list can be compared.
    texts.totalPlayCount = 0;
    texts.unlockCount = 15;
    texts.unlockText = "15 to go";
    const auto list = app::makeReminderList(texts);
    bundle.reset();
    const std::vector<nlohmann::json> expected = {
        {{"interval", 40}, {"action", "Full"}, {"alert", "Promo"}, {"url", "itms-apps://store/app/id1"}},
        {{"interval", 60}, {"action", "More"}, {"alert", "See more games?"}, {"url", "itms-apps://store/apps/maker"}},
        {{"interval", 3}, {"action", "Play"}, {"alert", "15 to go"}},
        {{"interval", 7}, {"action", "Play"}, {"alert", "15 to go"}},
        {{"interval", 20}, {"action", "Play"}, {"alert", "Unlocked"}},
    };
    EXPECT_EQ(list, expected);
}

} // namespace
