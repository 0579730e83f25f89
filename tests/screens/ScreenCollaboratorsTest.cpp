/*
 * Makes the help, scores, awards and theme choice screens directly, without the menu, and checks
 * how each behaves when services it was linked to are gone. The tests run tables of cases: a case
 * gets a fresh set of fakes, `linkTo` turns them into weak links and may drop the owner, and the
 * screen is then loaded and driven through its own methods. The fakes note their calls in one
 * list, which is compared along with labels, buttons and alerts. Fakes must be filled before they
 * are linked, since linking can leave the fixture's pointer null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/AwardView.h"
#include "screens/AwardsViewController.h"
#include "screens/HelpViewController.h"
#include "screens/ScoresViewController.h"
#include "screens/ScreenId.h"
#include "screens/SelectViewController.h"
#include "tests/screens/FakeMenuServices.h"
#include "tests/screens/ScoresServiceServer.h"
#include "tests/support/ShellTest.h"
#include "util/LocalizedFormat.h"

namespace {

using namespace screens;
using screenstest::FakeMenuServices;

// The screens made as their factories make them, but with stand-ins for the menu's services,
// any of which may be gone before the screen is made.
class ScreenCollaboratorsTest : public testsupport::ShellTest {
protected:
    // The host is built from the server's port, so the server is checked first, and the setting is
    // in place before a test makes a screen. The empty sink swallows log lines for the whole test.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(scoresService.isRunning());
        fnd::Settings::shared().set("web.host", scoresService.host());
        fnd::setLogSink([](const std::string&) {});
    }

    // Held requests are let go first. The silent sink stays until the shell is down, so lines
    // logged during that step are swallowed too, and only then is it cleared.
    void TearDown() override
    {
        scoresService.releaseAll();
        ShellTest::TearDown();
        fnd::setLogSink({});
    }

    // A weak link to the service; when `gone`, the service is let go before anyone uses it.
    template <class Service>
    static std::weak_ptr<Service> linkTo(std::shared_ptr<Service>& service, bool gone)
    {
        // The link is taken before the reset, so a gone service leaves an expired link, as when an
        // owner dies before its user. This works only while the fixture's pointer is the sole
        // owner. The parameter is a reference because the fixture's own pointer has to be emptied.
        std::weak_ptr<Service> link = service;
        if (gone) service.reset();
        return link;
    }

    static std::shared_ptr<ui::AlertView> topAlert()
    {
        // Null when no alert is visible, as `back()` on an empty list is undefined; callers assert
        // before they use the result.
        const auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    // Replaced as a whole at the start of each case, because `linkTo` empties its pointers.
    FakeMenuServices services;
    scorestest::ScoresServiceServer scoresService;
};

// Which of the services the screen is made without.
enum class Gone { None, Sounds, Switcher, ThemeSetter };

const char* nameOf(Gone gone)
{
    switch (gone) {
    case Gone::None: return "nothing gone";
    case Gone::Sounds: return "sounds gone";
    case Gone::Switcher: return "switcher gone";
    case Gone::ThemeSetter: return "no theme setter";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new one lacks a name.
    return "";
}

// The rule is all or nothing: with one needed service missing, even the click of a service that is
// still there must not be heard. The case with nothing gone shows that the same steps do lead on,
// so an empty list in the others comes from the missing service.
TEST_F(ScreenCollaboratorsTest, EachScreensWayOnClicksAndSwitchesOnlyWithEveryServiceItNeeds)
{
    // Makes a screen with the links of the case, loads and activates it, and takes its way on.
    using Act = std::function<void(Gone)>;
    // The lambdas capture the fixture, not the fakes, so each call links whatever set `services`
    // holds at that moment.
    const Act help = [this](Gone gone) {
        const auto screen = std::make_shared<HelpViewController>(
            screenLayoutName(ScreenId::Help),
            HelpViewController::Collaborators{.sounds = linkTo(services.sounds, gone == Gone::Sounds),
                                              .switcher = linkTo(services.switcher, gone == Gone::Switcher)});
        screen->view();
        screen->activateTouch();
        screen->backBtnClicked();
    };
    // The record stays linked in every case here; what the screen shows without it is the subject
    // of the next test.
    const Act scores = [this](Gone gone) {
        const auto screen = std::make_shared<ScoresViewController>(
            screenLayoutName(ScreenId::Scores),
            ScoresViewController::Collaborators{.record = linkTo(services.record, false),
                                                .sounds = linkTo(services.sounds, gone == Gone::Sounds),
                                                .switcher = linkTo(services.switcher, gone == Gone::Switcher)});
        screen->view();
        screen->activateTouch();
        screen->backBtnClicked();
    };
    const Act awards = [this](Gone gone) {
        const auto screen = std::make_shared<AwardsViewController>(
            screenLayoutName(ScreenId::Awards),
            AwardsViewController::Collaborators{.record = linkTo(services.record, false),
                                                .lastPostTime = {},
                                                .sounds = linkTo(services.sounds, gone == Gone::Sounds),
                                                .switcher = linkTo(services.switcher, gone == Gone::Switcher)});
        screen->view();
        screen->activateTouch();
        screen->backBtnClicked();
    };
    // The theme setter is a plain callable rather than a weak link, so its absence is a null
    // function. No other screen takes one, hence the fourth case for this screen alone.
    const Act themeChoice = [this](Gone gone) {
        // 50 games open all the themes, so a lock cannot be the reason when `selectTheme(2)`
        // leaves the list empty.
        services.record->record.totalPlayCount = 50;
        const auto screen = std::make_shared<SelectViewController>(
            screenLayoutName(ScreenId::Select),
            SelectViewController::Collaborators{
                .record = linkTo(services.record, false),
                .sounds = linkTo(services.sounds, gone == Gone::Sounds),
                .switcher = linkTo(services.switcher, gone == Gone::Switcher),
                .chooseTheme = gone == Gone::ThemeSetter ? nullptr : services.themeSetter()});
        screen->view();
        screen->activateTouch();
        screen->selectTheme(2);
    };

    using Calls = std::vector<std::string>;
    // `act` refers to the functions above, which outlive the table. The calls are compared in
    // order: for the theme choice the click comes first, then the theme is set, and only then does
    // the screen switch.
    const struct Case {
        const char* screen;
        const Act& act;
        Gone gone;
        Calls calls;
    } cases[] = {
        {"help", help, Gone::None, {"sound button", "switch 5"}},
        {"help", help, Gone::Sounds, {}},
        {"help", help, Gone::Switcher, {}},
        {"scores", scores, Gone::None, {"sound button", "switch 0"}},
        {"scores", scores, Gone::Sounds, {}},
        {"scores", scores, Gone::Switcher, {}},
        {"awards", awards, Gone::None, {"sound button", "switch 0"}},
        {"awards", awards, Gone::Sounds, {}},
        {"awards", awards, Gone::Switcher, {}},
        {"theme choice", themeChoice, Gone::None, {"sound button", "theme 2", "switch 1"}},
        {"theme choice", themeChoice, Gone::Sounds, {}},
        {"theme choice", themeChoice, Gone::Switcher, {}},
        {"theme choice", themeChoice, Gone::ThemeSetter, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ", " + nameOf(c.gone));
        // Without a fresh set, the sounds dropped in the second case would still be null in the
        // third, and the calls of the first would still be listed.
        services = FakeMenuServices{};
        c.act(c.gone);
        EXPECT_EQ(*services.calls, c.calls);
        // Visible alerts are kept by the alert class, not by the fakes, so a new set of fakes
        // would not clear them.
        ui::AlertView::removeAllAlerts();
    }
}

// The two links are varied independently: the record decides the score shown and which alert comes
// up, the sounds decide only whether a click is heard. A silent screen still asks.
TEST_F(ScreenCollaboratorsTest, TheScoresScreenReadsTheBestScoreFromTheRecordAndClicksWithTheSounds)
{
    const struct Case {
        const char* what;
        bool recordGone;
        bool soundsGone;
        const char* bestShown;
        int alertTag;          // the confirmation's, or 0 for the zero score's alert
        std::vector<std::string> calls;
    } cases[] = {
        {"both there", false, false, "4321", ScoresViewController::kConfirmationAlertTag, {"sound button"}},
        {"no record: a score of 0", true, false, "0", 0, {"sound button"}},
        {"no sounds: silent, still asks", false, true, "4321", ScoresViewController::kConfirmationAlertTag, {}},
        {"neither", true, true, "0", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services = FakeMenuServices{};
        // Set even for the cases without a record, so a shown "0" proves the score is read through
        // the link. It must come before `linkTo`, which may leave `services.record` null.
        services.record->record.bestScore = 4321;
        const auto screen = std::make_shared<ScoresViewController>(
            screenLayoutName(ScreenId::Scores),
            ScoresViewController::Collaborators{.record = linkTo(services.record, c.recordGone),
                                                .sounds = linkTo(services.sounds, c.soundsGone),
                                                .switcher = linkTo(services.switcher, false)});
        screen->view();
        // Read before the screen is activated: loading the view is enough to fill the label.
        EXPECT_EQ(screen->bestScoreLabel()->text(), c.bestShown);
        screen->activateTouch();
        screen->submitBtnClicked();
        // The switcher is linked in every case, so the exact match also shows that submitting does
        // not leave the screen.
        EXPECT_EQ(*services.calls, c.calls);
        const auto alert = topAlert();
        // The alert is expected as soon as the button's method returns, with no run loop turn
        // between. A missing one ends the whole test, since the checks below dereference it.
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), c.alertTag);
        if (c.alertTag == 0) EXPECT_EQ(alert->message(), fnd::localized("SubmitZeroScoreMsg"));
        else EXPECT_EQ(alert->message(), LocalizedFormat::format("SubmitAlertMessageFormat", {4321}));
        // The next case takes the last visible alert, so one left over from this case could pass
        // for its own.
        ui::AlertView::removeAllAlerts();
    }
}

TEST_F(ScreenCollaboratorsTest, TheThemeChoiceOpensThemesByTheRecordsGamesAndOnlyTheFirstWithoutIt)
{
    // Buttons and unlock marks have separate columns because a locked theme need not show its
    // mark: without the record, themes 2 to 4 are disabled and yet no mark is visible.
    const struct Case {
        const char* what;
        std::int32_t games;
        bool recordGone;
        bool enabled[4];
        bool unlockShown[3]; // of themes 2 to 4
    } cases[] = {
        {"15 games open the second", 15, false, {true, true, false, false}, {false, true, true}},
        {"50 games open all", 50, false, {true, true, true, true}, {false, false, false}},
        {"no record: the layout's locked look, the first open", 50, true, {true, false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services = FakeMenuServices{};
        services.record->record.totalPlayCount = c.games;
        const auto screen = std::make_shared<SelectViewController>(
            screenLayoutName(ScreenId::Select),
            SelectViewController::Collaborators{.record = linkTo(services.record, c.recordGone),
                                                .sounds = linkTo(services.sounds, false),
                                                .switcher = linkTo(services.switcher, false),
                                                .chooseTheme = services.themeSetter()});
        screen->view();
        screen->activateTouch();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(screen->themeBtn(i)->isEnabled(), c.enabled[i]) << i;
        // The first theme has no unlock mark, so index 1 of the screen is entry 0 of the table.
        // With 15 games, i = 1 reads false and the mark must be hidden, while i = 2 reads true and
        // it must show.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(screen->unlockLbl(i)->isHidden(), !c.unlockShown[i - 1]) << i;
            EXPECT_EQ(screen->unlockImg(i)->isHidden(), !c.unlockShown[i - 1]) << i;
        }
        // Loading and activating the screen must not click, set a theme or switch by itself.
        EXPECT_TRUE(services.calls->empty());
    }
}

// The two sources are independent: award 2 follows the last post alone, while 0, 4 and 5 follow
// the record. With no record but a post given, 2 still reads 100% and the others 0%.
TEST_F(ScreenCollaboratorsTest, TheAwardsMeasureTheRecordAndTheLastPostAndNothingWithoutThem)
{
    const struct Case {
        const char* what;
        bool recordGone;
        bool lastPostGiven;
        std::map<int, std::string> percents; // award id -> percentage text
        int hours, minutes;                  // of the time played
    } cases[] = {
        {"both there", false, true, {{0, "100%"}, {2, "100%"}, {4, "100%"}, {5, "100%"}}, 1, 5},
        {"no last post", false, false, {{0, "100%"}, {2, "0%"}, {4, "100%"}}, 1, 5},
        {"no record", true, true, {{0, "0%"}, {2, "100%"}, {4, "0%"}, {5, "0%"}}, 0, 0},
        {"neither", true, false, {{0, "0%"}, {2, "0%"}, {4, "0%"}, {5, "0%"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services = FakeMenuServices{};
        // The 65 plays are what the time label is expected to show as 1 hour 5 minutes, 65 being
        // 60 + 5; without the record it shows 0 and 0.
        services.record->record = {.soundOn = true, .bestScore = 25000, .totalPlayCount = 65, .numMatched = 100, .maxCombo = 0};
        std::function<std::int32_t()> lastPostTime;
        // Left empty when no post is given, so the screen also has to cope with a function it
        // cannot call.
        if (c.lastPostGiven) lastPostTime = [] { return 1; };
        const auto screen = std::make_shared<AwardsViewController>(
            screenLayoutName(ScreenId::Awards),
            AwardsViewController::Collaborators{.record = linkTo(services.record, c.recordGone),
                                                .lastPostTime = lastPostTime,
                                                .sounds = linkTo(services.sounds, false),
                                                .switcher = linkTo(services.switcher, false)});
        screen->view();
        std::map<int, std::string> shown;
        for (const auto& row : screen->viewArr()) shown[row->idx()] = row->percentLabel()->text();
        // Only the listed ids are checked, so the case without a last post says nothing of award
        // 5. An id with no row reads as an empty text from the map and fails the comparison.
        for (const auto& [id, percent] : c.percents) EXPECT_EQ(shown[id], percent) << id;
        EXPECT_EQ(screen->totalTimePlayedLabel()->text(),
                  LocalizedFormat::format("TotalTimePlayedFormat", {c.hours, c.minutes}));
        EXPECT_TRUE(services.calls->empty());
    }
}

} // namespace
