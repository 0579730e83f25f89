/*
 * Launches the menu with a chosen player record, opens the awards screen through it and checks the
 * rows, totals, layout and back button. The record has to be in place before the screen is opened,
 * because the screen reads it once while it is being made. Rows are built in id order, and awards
 * that count other awards depend on that order. The opening curl runs on the tests' clock, so a
 * test either waits for it or looks at the screen in the middle of it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "screens/AwardView.h"
#include "screens/AwardsViewController.h"
#include "tests/screens/AwardsTestShell.h"
#include "util/LocalizedFormat.h"

namespace {

using namespace screens;

class AwardsScreenTest : public screenstest::AwardsShellTest {
protected:
    // Percentage texts of the rows, by award id.
    static std::map<int, std::string> percents(const AwardsViewController& awards)
    {
        // Keyed by id, so a case can look up just the awards it cares about; two rows with the
        // same id would fall together here.
        std::map<int, std::string> out;
        for (const auto& row : awards.viewArr()) out[row->idx()] = row->percentLabel()->text();
        return out;
    }

    // Goes through the same localized format as the screen, so the tests check the number and not
    // the wording.
    static std::string totalText(int count) { return LocalizedFormat::format("TotalAwardsFormat", {count}); }
};

TEST_F(AwardsScreenTest, ANewRecordShowsNoProgressAnywhere)
{
    const auto awards = openAwards({});
    ASSERT_TRUE(awards);
    // Stops the test on a wrong count, since the loop below would pass on an empty list.
    ASSERT_EQ(awards->viewArr().size(), 36u);
    for (const auto& row : awards->viewArr()) {
        EXPECT_FALSE(row->completed()) << row->idx();
        EXPECT_EQ(row->percentLabel()->text(), "0%") << row->idx();
    }
    EXPECT_EQ(awards->getTotalAwards(), 0);
    EXPECT_EQ(awards->totalAwardsLabel()->text(), totalText(0));
    EXPECT_EQ(awards->totalTimePlayedLabel()->text(), LocalizedFormat::format("TotalTimePlayedFormat", {0, 0}));
    EXPECT_EQ(awards->titleBar()->title(), fnd::localized("AwardsButtonTitle"));
}

// Each percentage is value over goal, rounded to the nearest whole. One game out of 15 is 6.67,
// shown as "7%"; combo 7 out of 8 is 87.5, shown as "88%"; 1433 games out of 1440 are 99.51 and so
// already complete, while 1432 are 99.44 and are not.
TEST_F(AwardsScreenTest, ProgressOfEachAwardFollowsItsValueAtTheEdges)
{
    const struct Case {
        const char* what;
        const char* device;
        // Fields a case does not name stay zero, so only the named value can move an award.
        Record record;
        // Holds only the ids worth checking in that case; awards left out are not compared.
        std::map<int, std::string> expected; // award id -> percentage text
        std::map<int, bool> completed;
    } cases[] = {
        {"one finished game", "tall", {.games = 1}, {{0, "100%"}, {1, "20%"}, {6, "7%"}, {34, "0%"}}, {{0, true}, {1, false}}},
        {"99.5 % of the top score rounds up", "tall", {.bestScore = 995000}, {{35, "100%"}, {32, "100%"}}, {{35, true}}},
        {"one point less does not", "tall", {.bestScore = 994999}, {{35, "99%"}}, {{35, false}}},
        {"1433 games are a day of play", "tall", {.games = 1433}, {{34, "100%"}, {29, "100%"}}, {{34, true}}},
        {"1432 games are not", "tall", {.games = 1432}, {{34, "99%"}}, {{34, false}}},
        {"twice the top score", "tall", {.bestScore = 2000000},
         {{4, "100%"}, {10, "100%"}, {13, "100%"}, {19, "100%"}, {20, "100%"}, {22, "100%"}, {25, "100%"}, {27, "100%"},
          {28, "100%"}, {30, "100%"}, {32, "100%"}, {35, "100%"}},
         {}},
        {"matches", "tall", {.matches = 999}, {{5, "100%"}, {7, "100%"}, {12, "100%"}, {18, "20%"}, {21, "10%"}}, {}},
        {"combo 7 on a phone", "phone", {.maxCombo = 7}, {{11, "100%"}, {15, "100%"}, {26, "100%"}, {33, "88%"}}, {{26, true}}},
        {"combo 9 on a tablet", "tablet", {.maxCombo = 9}, {{26, "100%"}, {33, "75%"}}, {{26, true}, {33, false}}},
        {"combo 7 on a tablet", "tablet", {.maxCombo = 7}, {{26, "78%"}, {33, "58%"}}, {{26, false}}},
        {"a post was made", "tall", {.lastPost = 1}, {{2, "100%"}}, {{2, true}}},
        {"a negative count is no progress", "tall", {.games = -5, .lastPost = -1}, {{0, "0%"}, {1, "0%"}, {2, "0%"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The combo goals depend on the device, so it is chosen before the screen is made: combo 7
        // completes award 26 on a phone but is 7 of 9, or 78%, on a tablet.
        useDevice(c.device);
        const auto awards = openAwards(c.record);
        ASSERT_TRUE(awards);
        const auto shown = percents(*awards);
        // An id without a row makes at() throw, so a missing row cannot pass unnoticed.
        for (const auto& [id, text] : c.expected) EXPECT_EQ(shown.at(id), text) << "award " << id;
        // Indexing by id works because the rows are stored in id order.
        for (const auto& [id, done] : c.completed) EXPECT_EQ(awards->viewArr()[static_cast<std::size_t>(id)]->completed(), done) << "award " << id;
    }
}

TEST_F(AwardsScreenTest, TheComboAwardsNameTheDevicesOwnGoal)
{
    const struct {
        const char* device;
        const char* lightningFast;
        const char* superHuman;
    } cases[] = {{"phone", "Achieve max 7 combo tap!", "Achieve max 8 combo tap!"},
                 {"tablet", "Achieve max 9 combo tap!", "Achieve max 12 combo tap!"}};
    for (const auto& c : cases) {
        useDevice(c.device);
        const auto awards = openAwards({});
        ASSERT_TRUE(awards);
        EXPECT_EQ(awards->viewArr()[26]->awardTitle()->text(), "Lightning fast");
        EXPECT_EQ(awards->viewArr()[26]->awardDesc()->text(), c.lightningFast) << c.device;
        EXPECT_EQ(awards->viewArr()[33]->awardDesc()->text(), c.superHuman) << c.device;
    }
}

TEST_F(AwardsScreenTest, AnAwardCountAwardCountsTheRowsBuiltBeforeItNeverItself)
{
    // Five games complete "First strike" and "Short timer": two of the other 31.
    auto awards = openAwards({.games = 5});
    ASSERT_TRUE(awards);
    EXPECT_TRUE(awards->viewArr()[3]->completed());               // Nice start: 2 of 2
    EXPECT_EQ(awards->viewArr()[8]->percentLabel()->text(), "60%"); // Medalist: 3 of 5, itself not among them
    // Three awards are complete by now: the two that count games, and "Nice start". That fits 3 of
    // 10 here and 3 of 30 in the next line.
    EXPECT_EQ(awards->viewArr()[17]->percentLabel()->text(), "30%");
    EXPECT_EQ(awards->viewArr()[31]->percentLabel()->text(), "10%");
    EXPECT_EQ(awards->totalAwardsLabel()->text(), totalText(3));

    // One completed award leaves "Nice start" half done.
    awards = openAwards({.games = 1});
    EXPECT_EQ(awards->viewArr()[3]->percentLabel()->text(), "50%");
    EXPECT_EQ(awards->totalAwardsLabel()->text(), totalText(1));

    // Everything at its top: all 31 others complete, so every award-count award is complete
    // and the label counts all 36.
    useDevice("phone");
    // Combo 8 is the highest goal on a phone only. On a tablet it would leave award 26 at 8 of 9
    // and award 33 at 8 of 12, and the total would fall short of 36.
    awards = openAwards({.games = 1440, .matches = 10000, .bestScore = 1000000, .maxCombo = 8, .lastPost = 1});
    EXPECT_EQ(awards->getTotalAwards(), 36);
    EXPECT_EQ(awards->totalAwardsLabel()->text(), totalText(36));
}

TEST_F(AwardsScreenTest, TheListHoldsTheRowsInIdOrderAndScrollsToTheLastRowOnEveryDevice)
{
    const struct {
        const char* device;
        float width, height, rowHeight;
    } cases[] = {{"phone", 320, 480, 60}, {"tall", 320, 568, 60}, {"tablet", 768, 1024, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        useDevice(c.device);
        const auto awards = openAwards({.games = 30});
        ASSERT_TRUE(awards);
        const auto& list = awards->scrollView();
        for (std::size_t i = 0; i < awards->viewArr().size(); ++i) {
            const auto& row = awards->viewArr()[i];
            EXPECT_EQ(row->idx(), static_cast<int>(i));
            EXPECT_EQ(row->superview(), list);
            EXPECT_EQ(row->frame(), ui::Rect(0, static_cast<float>(i) * c.rowHeight, c.width, c.rowHeight));
        }
        EXPECT_EQ(list->contentSize(), (ui::Size{c.width, 36 * c.rowHeight})); // 2160, or 2880 on a tablet
        // The list reaches the bottom of the screen and is full width, so its last row can be
        // scrolled wholly into view.
        const ui::Rect inWindow(list->convertPoint({0, 0}, nullptr), list->bounds().size);
        // The list's corner was converted to window coordinates, so these checks hold however deep
        // the list is nested in the screen.
        EXPECT_EQ(inWindow.minX(), 0);
        EXPECT_EQ(inWindow.size.width, c.width);
        EXPECT_EQ(inWindow.maxY(), c.height);

        // Title bar, summary labels and list lie apart, top to bottom, inside the screen.
        const auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(awards->view()->subviews().front());
        // The cast also proves that the title bar is the first subview; the frames below cannot be
        // compared without it.
        ASSERT_TRUE(bar);
        const ui::Rect barFrame = bar->frame();
        const ui::Rect awardsText = awards->totalAwardsLabel()->frame();
        const ui::Rect timeText = awards->totalTimePlayedLabel()->frame();
        EXPECT_EQ(barFrame.minY(), 0);
        // Touching edges are accepted here and below; only an overlap fails.
        EXPECT_LE(barFrame.maxY(), awardsText.minY());
        EXPECT_LE(awardsText.maxY(), timeText.minY());
        EXPECT_LE(timeText.maxY(), list->frame().minY());
        EXPECT_LE(timeText.maxX(), c.width);
        EXPECT_EQ(awards->view()->frame(), ui::Rect(0, 0, c.width, c.height));
    }
}

TEST_F(AwardsScreenTest, TimePlayedCountsAGameAsAMinute)
{
    // Hours are games / 60 and minutes the remainder, so 61 games read 1 and 1. Hours are not
    // carried into days: 1440 games read 24 and 0.
    const struct {
        int games, hours, minutes;
    } cases[] = {{0, 0, 0}, {59, 0, 59}, {60, 1, 0}, {61, 1, 1}, {1440, 24, 0}};
    // One screen serves every case, because the count to format is passed as an argument and not
    // taken from the record.
    const auto awards = openAwards({.games = 61});
    ASSERT_TRUE(awards);
    for (const auto& c : cases)
        EXPECT_EQ(awards->getTimeFormatString(c.games), LocalizedFormat::format("TotalTimePlayedFormat", {c.hours, c.minutes}))
            << c.games;
    EXPECT_EQ(awards->totalTimePlayedLabel()->text(), awards->getTimeFormatString(61));
}

TEST_F(AwardsScreenTest, TheBackButtonComesAfterTheCurlAndReturnsToTheMenu)
{
    // Does not wait for the curl, so the screen is seen before it is activated and has no back
    // button yet.
    auto awards = openAwards({}, false);
    ASSERT_TRUE(awards);
    EXPECT_FALSE(awards->titleBar()->leftBarButtonItem());
    runFor(1.0);
    const auto back = awards->titleBar()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), fnd::localized("PauseAlertMenuTitle"));
    EXPECT_EQ(back->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_FALSE(back->tintColor()); // OS 6

    const auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(awards->view()->subviews().front());
    ASSERT_TRUE(bar);
    const ui::Rect button = bar->leftItemFrame();
    const auto mark = soundMark();
    // The button's frame is in the bar's coordinates, while a tap is given in the window's, hence
    // the conversion.
    tapAt(bar->convertPoint({button.midX(), button.midY()}, nullptr));
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
    EXPECT_FALSE(menu->activeVC());
    // The view leaves the window at the tap; that the menu has let go of the controller is checked
    // only after a further second.
    EXPECT_EQ(awards->view()->superview(), nullptr);
    runFor(1.0);
    EXPECT_FALSE(menu->awardsVC());

    // The rows go with the freed screen.
    const std::weak_ptr<AwardView> firstRow = awards->viewArr().front();
    const std::weak_ptr<ui::ScrollView> list = awards->scrollView();
    // This drops the test's own hold on the controller. The bar and the back button are still held
    // by locals, so the two checks also show that neither of these, nor a cycle among the views,
    // keeps the list or its rows alive.
    awards.reset();
    EXPECT_TRUE(firstRow.expired());
    EXPECT_TRUE(list.expired());
}

TEST_F(AwardsScreenTest, OnOSSevenTheBackButtonIsTintedWhite)
{
    // The system version is set before the launch, so the screen is made under OS 7 and tints its
    // button.
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"), "7.0");
    const auto awards = openAwards({});
    ASSERT_TRUE(awards);
    const auto back = awards->titleBar()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tintColor(), ui::Color::white());
}

TEST_F(AwardsScreenTest, TheMenusAwardsButtonOpensTheScreenAndItsRecordIsReadOnceWhenMade)
{
    launch();
    // Set before the button is pressed, because the screen reads the record when it is made.
    menu->setTotalPlayCount(1);
    menu->awardsBtnClicked();
    const auto awards = std::dynamic_pointer_cast<AwardsViewController>(menu->awardsVC());
    ASSERT_TRUE(awards);
    runFor(1.0);
    EXPECT_TRUE(awards->viewArr()[0]->completed());
    // Not refreshed while shown.
    menu->setTotalPlayCount(5);
    // Five games would complete award 1, so a screen that read the record again would fail here.
    EXPECT_FALSE(awards->viewArr()[1]->completed());
}

} // namespace
