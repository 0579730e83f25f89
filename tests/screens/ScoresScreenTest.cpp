/*
 * Drives the scores screen from launch through arrival, list loading, score submission and return
 * to the menu, against a test service that records requests and can hold back its replies. The
 * first arrival loads the list twice, so tests wait for two loads before they act, and later
 * counts build on that. A submission runs from the button through a confirmation alert to a
 * connection, and ends in a success or a failure alert. Replies and screen changes need the main
 * run loop, so the tests turn it themselves before they look at results. Holding a reply keeps the
 * screen in its busy state long enough to inspect it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"
#include "screens/OnlineScores.h"
#include "tests/screens/ScoresTestSupport.h"
#include "tests/support/RefusedHostValues.h"
#include "util/Rezivedivevur.h"

namespace {

using namespace screens;
using scorestest::ScoresScreenTest;
using scorestest::ScoresServiceServer;
using testsupport::runLoopUntil;

// Ends right before the score, which the tests append. The web view's address also carries "#top",
// but a request target as the service sees it does not.
const std::string kTopTarget = std::string(ScoresServiceServer::kPath) + "?app=Tavrel&action=top&count=50&uscore=";

// Tests three signs together, and isShowingPage expects the opposite of each. A half-finished
// change, such as a hidden page with a stopped indicator, therefore satisfies neither function.
bool isBusy(const ScoresViewController& screen)
{
    return screen.webView()->isHidden() && screen.busyIndicator()->isAnimating() && !screen.busyLabel()->isHidden();
}

bool isShowingPage(const ScoresViewController& screen)
{
    return !screen.webView()->isHidden() && !screen.busyIndicator()->isAnimating() && screen.busyLabel()->isHidden();
}

// Adds the steps that the flow tests share: arriving with a loaded list, confirming a submission,
// waiting for its end and checking the failure alert.
class ScoresScreenFlowTest : public ScoresScreenTest {
protected:
    // Launches with the best score, arrives and waits for both loads of the first arrival.
    std::shared_ptr<ScoresViewController> arriveWithPage(std::int32_t bestScore)
    {
        launch(bestScore);
        auto screen = arrive();
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null check below protects the wait. Callers may receive null.
        EXPECT_TRUE(screen);
        if (screen) {
            EXPECT_TRUE(pageLoaded(screen, 2));
        }
        return screen;
    }

    // Presses submit and confirms with "SubmitOK".
    void submitConfirmed(ScoresViewController& screen)
    {
        // Fatal assertions here leave this helper only; the calling test carries on. The tap shows
        // the confirmation at once, and dismissing it with index 0 starts the submission before
        // the call returns.
        tap(*screen.submitBtn());
        const auto confirmation = topAlert();
        ASSERT_TRUE(confirmation);
        ASSERT_EQ(confirmation->tag(), ScoresViewController::kConfirmationAlertTag);
        ASSERT_TRUE(confirmation->dismissWithClickedButtonIndex(0));
    }

    bool submissionEnded(const std::shared_ptr<ScoresViewController>& screen)
    {
        // The screen holds a connection while a submission runs, and the loop must turn for the
        // reply to arrive. This is also true at once if no submission was started, so callers
        // check the alert or the requests as well.
        return runLoopUntil([&] { return !screen->connection(); });
    }

    void expectFailureAlert()
    {
        const auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), fnd::localized("NetworkFailureTitle"));
        EXPECT_EQ(alert->message(), fnd::localized("NetworkFailureMsg"));
        EXPECT_EQ(buttonTitles(*alert), std::vector<std::string>{fnd::localized("DismissAlert")});
        // Tag 0 without a delegate makes this alert purely informative: its button triggers
        // nothing in the screen, unlike those of the confirmation and success alerts.
        EXPECT_EQ(alert->tag(), 0);
        EXPECT_FALSE(alert->delegate());
    }
};

TEST_F(ScoresScreenFlowTest, TheFirstArrivalAsksForTheListTwiceAndStaysBusyThroughBoth)
{
    launch(1234);
    // Holding must begin before the screen opens, or a quick reply could end the busy state before
    // it is checked.
    service.hold("top");
    menu->toggleView(ScreenId::Scores);
    const auto screen = scores();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(loggedLine("ScoresViewController init"));
    EXPECT_TRUE(loggedLine("ScoresViewController viewDidLoad"));
    EXPECT_EQ(screen->bestScoreLabel()->text(), "1234");
    EXPECT_EQ(screen->bestScoreTitle()->text(), fnd::localized("BestScoreTitle"));
    EXPECT_EQ(screen->submitBtn()->currentTitle(), fnd::localized("SubmitAlertTitle"));
    EXPECT_EQ(screen->backBtn()->currentTitle(), fnd::localized("PauseAlertMenuTitle"));
    EXPECT_EQ(screen->busyLabel()->text(), fnd::localized("RetrieveOnlineScores"));
    EXPECT_TRUE(isBusy(*screen));
    // Both buttons stay off while the screen is still arriving, and are expected to work once the
    // transition has run its course below.
    EXPECT_FALSE(screen->submitBtn()->isEnabled());
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    EXPECT_EQ(screen->webView()->request().url, "http://" + service.host() + kTopTarget + "1234#top");

    runFor(1.0);
    EXPECT_TRUE(loggedLine("ScoresViewController activateTouch"));
    EXPECT_TRUE(screen->submitBtn()->isEnabled());
    EXPECT_TRUE(screen->backBtn()->isEnabled());

    ASSERT_TRUE(runLoopUntil([&] { return service.waiting("top") == 1; }));
    // The first reply goes out while the main loop stands still, so the second request can
    // only come once the hold is back.
    service.release("top");
    ASSERT_TRUE(service.waitUntilNoneWaits("top"));
    service.hold("top");
    ASSERT_TRUE(runLoopUntil([&] { return service.count("top") == 2 && service.waiting("top") == 1; }));
    // The flag is cleared by the time the second request is out, yet the screen must stay busy
    // until that second reply has come.
    EXPECT_FALSE(screen->justLoaded());
    EXPECT_TRUE(isBusy(*screen));
    service.release("top");
    ASSERT_TRUE(pageLoaded(screen, 2));
    EXPECT_TRUE(isShowingPage(*screen));
    EXPECT_EQ(screen->webView()->textContent(), "Top Scores\n1. Someone 100");

    const auto tops = service.requests("top");
    ASSERT_EQ(tops.size(), 2u);
    for (const auto& request : tops) {
        EXPECT_EQ(request.target, kTopTarget + "1234"); // the fragment stays here
        EXPECT_EQ(request.keys, (std::vector<std::string>{"app", "action", "count", "uscore"}));
    }
}

TEST_F(ScoresScreenFlowTest, OnEveryDeviceThePageCoversTheUpperPartAndTheControlsStayClearOfIt)
{
    struct Device {
        const char* name;
        ui::Rect screen;
        ui::Size pageSize; // the page's own size
        ui::Rect shown;    // where it shows
    };
    // On the tablet the page keeps a size of 354 by 352 and is scaled by two, so it covers 708 by
    // 704. That is why bounds and frame are checked separately: the frame includes the transform,
    // the bounds do not.
    const Device devices[] = {
        {"phone", {0, 0, 320, 480}, {290, 330}, {15, 10, 290, 330}},
        {"tall", {0, 0, 320, 568}, {290, 418}, {15, 10, 290, 418}},
        {"tablet", {0, 0, 768, 1024}, {354, 352}, {30, 40, 708, 704}}, // a phone's page at twice its size
    };
    // Rectangles that merely touch count as apart. On the phone the page ends at y = 10 + 330 =
    // 340, so a control may begin exactly there.
    const auto apart = [](const ui::Rect& a, const ui::Rect& b) {
        return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
    };
    // Shared edges are allowed, so a view that fills the outer rectangle completely still counts
    // as inside.
    const auto inside = [](const ui::Rect& inner, const ui::Rect& outer) {
        return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
               inner.maxY() <= outer.maxY();
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        useNamedDevice(device.name, "Test Device", kIdentifier);
        launch(5);
        const auto screen = arrive();
        ASSERT_TRUE(screen);
        const auto root = screen->view();
        EXPECT_EQ(root->frame(), device.screen);
        const auto page = screen->webView();
        // The last subview is drawn in front, so the page cannot be covered by views from the
        // layout.
        EXPECT_EQ(root->subviews().back(), page); // in front of the layout's views
        EXPECT_EQ(page->bounds().size, device.pageSize);
        EXPECT_EQ(page->frame(), device.shown);
        const bool tablet = std::string(device.name) == "tablet";
        const ui::Transform expected = tablet ? ui::Transform::makeScale(2, 2) : ui::Transform::identity();
        EXPECT_EQ(page->transform(), expected);
        EXPECT_EQ(screen->busyIndicator()->transform(), expected);
        EXPECT_EQ(page->backgroundColor(), ui::Color::clear());
        EXPECT_FALSE(page->isOpaque());

        // The busy sign and text show where the page is while it is hidden.
        EXPECT_TRUE(inside(screen->busyIndicator()->frame(), device.shown));
        EXPECT_TRUE(inside(screen->busyLabel()->frame(), device.shown));
        std::vector<std::shared_ptr<ui::View>> controls = {screen->bestScoreTitle(), screen->bestScoreLabel(),
                                                           screen->submitBtn(), screen->backBtn()};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ui::Rect place = controls[i]->frame();
            EXPECT_TRUE(inside(place, device.screen)) << controls[i]->outletName();
            EXPECT_TRUE(apart(place, device.shown)) << controls[i]->outletName();
            // Starting at i + 1 compares each pair once and never a control with itself: four
            // controls make six pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_TRUE(apart(place, controls[j]->frame()))
                    << controls[i]->outletName() << " and " << controls[j]->outletName();
        }
        ASSERT_TRUE(pageLoaded(screen, service.count("top") + 0));
        // Goes back to the menu and lets the transition finish, so the next device starts from a
        // screen that has been left.
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
}

TEST_F(ScoresScreenFlowTest, TheNextArrivalAsksWithTheNewBestScore)
{
    auto screen = arriveWithPage(100);
    tap(*screen->backBtn());
    runFor(1.0);
    // The menu has let go of the screen, so the next arrival builds a new one, which again asks
    // twice: 2 + 2 = 4 loads.
    EXPECT_FALSE(menu->scoresVC());
    // Set while no scores screen exists; the new screen must pick the value up on arrival, for its
    // label as well as for both requests.
    menu->setBestScore(250);
    screen = arrive();
    ASSERT_TRUE(pageLoaded(screen, 4));
    EXPECT_EQ(screen->bestScoreLabel()->text(), "250");
    const auto tops = service.requests("top");
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(tops[2].target, kTopTarget + "250");
    EXPECT_EQ(tops[3].target, kTopTarget + "250");
}

TEST_F(ScoresScreenFlowTest, TheBackButtonClicksAndCurlsBackToTheMenuWhereTheScreenIsFreed)
{
    auto screen = arriveWithPage(10);
    // Watches the screen without owning it. With the test's own pointer reset, the screen lives
    // only as long as the program holds it, and a leftover owner would show as a pointer that
    // never expires.
    std::weak_ptr<ScoresViewController> watched = screen;
    screen.reset();
    // Taken after the arrival, so that earlier sounds do not count as belonging to the tap.
    const auto mark = soundMark();
    // The locked pointer lasts until the end of this statement, long enough for the tap but not
    // long enough to delay the release.
    tap(*watched.lock()->backBtn());
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
    runFor(1.0);
    EXPECT_FALSE(menu->scoresVC());
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(loggedLine("ScoresViewController dealloc"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(ScoresScreenFlowTest, AZeroScoreShowsOnlyItsAlertAndSendsNothing)
{
    const auto screen = arriveWithPage(0);
    const auto mark = soundMark();
    tap(*screen->submitBtn());
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
    const auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), fnd::localized("SubmitZeroScoreMsg"));
    EXPECT_EQ(buttonTitles(*alert), std::vector<std::string>{fnd::localized("DismissAlert")});
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_FALSE(alert->delegate());
    ASSERT_TRUE(alert->dismissWithClickedButtonIndex(0));

    // Calls the sending method without the button and its alert, which shows that the method
    // itself also turns a score of zero away.
    screen->submitScoreToServer(); // not even when asked directly
    EXPECT_TRUE(isShowingPage(*screen));
    // Turns the main loop a few times so that a request started by mistake has a chance to arrive;
    // without this a count of zero would prove little.
    for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.005);
    EXPECT_EQ(service.count("submit"), 0u);
    EXPECT_FALSE(screen->connection());
}

TEST_F(ScoresScreenFlowTest, TheConfirmationOffersSubmitAtIndexZeroAndCancelSendsNothing)
{
    const auto screen = arriveWithPage(4321);
    tap(*screen->submitBtn());
    const auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), ScoresViewController::kConfirmationAlertTag);
    EXPECT_EQ(alert->title(), fnd::localized("SubmitAlertTitle"));
    // The score is filled into the message, so it is compared with a written-out sentence and not
    // with the bare localized text.
    EXPECT_EQ(alert->message(), "Send your best score of 4321 to the online scores?");
    EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string>{fnd::localized("SubmitOK"), fnd::localized("SubmitCancel")}));
    // Index 0 is the submitting button and the cancel index at once. Code that handled the cancel
    // index as a refusal would drop confirmed submissions; here index 1 is the one that sends
    // nothing.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->delegate().get(), static_cast<ui::AlertViewDelegate*>(screen.get()));

    ASSERT_TRUE(alert->dismissWithClickedButtonIndex(1));
    EXPECT_TRUE(isShowingPage(*screen));
    EXPECT_FALSE(screen->connection());
    for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.005);
    EXPECT_EQ(service.count("submit"), 0u);
}

TEST_F(ScoresScreenFlowTest, ASubmissionCarriesTheScrambledIdentifierAndScoreAndTheReducedName)
{
    // Spaces turn into underscores and the symbols vanish. The spaces on both sides of "&" remain,
    // which explains the double underscore in "Kims_iPhone_5__friends".
    useNamedDevice("tall", "Kim\u2019s iPhone 5 & friends/../?#", kIdentifier);
    const auto screen = arriveWithPage(4321);
    // Keeps the reply back so the busy text, the connection and its time limit can be examined
    // while the submission is still open.
    service.hold("submit");
    submitConfirmed(*screen);
    EXPECT_EQ(screen->busyLabel()->text(), fnd::localized("SubmittingScore"));
    EXPECT_TRUE(isBusy(*screen));
    ASSERT_TRUE(screen->connection());
    EXPECT_EQ(screen->connection()->request().timeoutInterval, OnlineScores::kSubmitTimeLimit);
    EXPECT_EQ(OnlineScores::kSubmitTimeLimit, 30.0);

    ASSERT_TRUE(runLoopUntil([&] { return service.waiting("submit") == 1; }));
    const auto request = service.requests("submit").at(0);
    EXPECT_EQ(request.keys, (std::vector<std::string>{"app", "action", "data", "user"}));
    EXPECT_EQ(request.values.at("app"), "Tavrel");
    EXPECT_EQ(request.values.at("user"), "Kims_iPhone_5__friends");
    const std::string sent = request.values.at("data");
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](char c) { return c >= '0' && c <= '9'; })) << sent;
    // Must be fatal: the checks below cut the text at position 4, and a text with nothing after
    // the prefix would carry no score.
    ASSERT_GT(sent.size(), 4u);
    EXPECT_EQ(sent.substr(0, 4), OnlineScores::kScoreDataPrefix);
    // The scrambler draws from a generator seeded with the wall clock's second, which has not
    // moved since the submission: scrambling the expected text again gives the same digits.
    EXPECT_EQ(sent.substr(4), Rezivedivevur_::_animateIn("0F1E2D3C4B5A69788796A5B4C3D2E1F0|4321",
                                                         Rezivedivevur_::kScorePositionCount));
    // Rebuilds the whole target, which fixes the order of the parameters and shows that none of
    // them needed escaping.
    EXPECT_EQ(request.target, std::string(ScoresServiceServer::kPath) + "?app=Tavrel&action=submit&data=" + sent +
                                  "&user=Kims_iPhone_5__friends");

    service.release("submit");
    ASSERT_TRUE(submissionEnded(screen));
    EXPECT_TRUE(isShowingPage(*screen));
    const auto success = topAlert();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->tag(), ScoresViewController::kSuccessAlertTag);
    EXPECT_EQ(success->title(), "");
    EXPECT_EQ(success->message(), fnd::localized("SubmitScoreSuccessMsg"));
    EXPECT_EQ(buttonTitles(*success), std::vector<std::string>{fnd::localized("OKAlert")});

    // Its button loads the list anew, once.
    ASSERT_TRUE(success->dismissWithClickedButtonIndex(0));
    // Two loads came from the arrival and this is the third. The screen is no longer freshly
    // loaded, so the list is asked for once and not twice.
    ASSERT_TRUE(pageLoaded(screen, 3));
    for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.005);
    EXPECT_EQ(service.count("top"), 3u);
    EXPECT_TRUE(isShowingPage(*screen));
}

TEST_F(ScoresScreenFlowTest, ANameOfSymbolsOnlyStillSendsTheScoreWithAnEmptyUser)
{
    // This name contains a space, so it reduces to "_". The second name below has none and reduces
    // to nothing at all.
    useNamedDevice("phone", "!?& #/", kIdentifier);
    const auto screen = arriveWithPage(77);
    submitConfirmed(*screen);
    ASSERT_TRUE(submissionEnded(screen));
    const auto request = service.requests("submit").at(0);
    EXPECT_EQ(request.values.at("user"), "_");
    // The name changes while the same screen stays open, and the second submission must carry the
    // new one, so the name is read at submission and not on arrival.
    useNamedDevice("phone", "!?&#/", kIdentifier);
    ASSERT_TRUE(topAlert()->dismissWithClickedButtonIndex(0));
    submitConfirmed(*screen);
    ASSERT_TRUE(submissionEnded(screen));
    const auto second = service.requests("submit").at(1);
    EXPECT_EQ(second.values.at("user"), "");
    // The key is still sent when its value is empty, so the service receives the same four
    // parameters as usual.
    EXPECT_TRUE(second.target.ends_with("&user="));
}

// One scripted reply of the service, with the alert it must lead to: success selects the success
// alert, otherwise the failure alert is expected.
struct ReplyCase {
    const char* name;
    int status;
    const char* body;
    bool success;
};

// GoogleTest finds this overload when it prints a parameter, so a failing case shows its name and
// not the raw bytes of the struct.
void PrintTo(const ReplyCase& param, std::ostream* out) { *out << param.name; }

class ScoresReplyTest : public ScoresScreenFlowTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ScoresReplyTest, TheReplyDecidesBetweenTheSuccessAndTheFailureAlert)
{
    const ReplyCase& reply = GetParam();
    // The reply is scripted before the submission starts, so the service already has it when the
    // request arrives.
    service.setSubmitReplies({{reply.status, reply.body}});
    const auto screen = arriveWithPage(500);
    submitConfirmed(*screen);
    ASSERT_TRUE(submissionEnded(screen));
    EXPECT_TRUE(isShowingPage(*screen));
    // Exactly one alert may be up, which rules out a success and a failure being reported for the
    // same reply.
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    if (reply.success) {
        EXPECT_EQ(topAlert()->tag(), ScoresViewController::kSuccessAlertTag);
    } else {
        expectFailureAlert();
        ASSERT_TRUE(topAlert()->dismissWithClickedButtonIndex(0));
        for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.005);
        EXPECT_EQ(service.count("top"), 2u); // a failure reloads nothing
    }
}

// The status code plays no part: the page sent with 500 is neither blank nor the refusal text and
// so leads to the success alert. The case names become parts of the test names, where GoogleTest
// allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, ScoresReplyTest,
                         ::testing::Values(ReplyCase{"ok", 200, "OK", true},
                                           ReplyCase{"refusal", 200, "ERROR!!!", false},
                                           ReplyCase{"refusal_with_line_end", 200, "ERROR!!!\r\n", false},
                                           ReplyCase{"empty", 200, "", false},
                                           ReplyCase{"blank", 200, " \n\t", false},
                                           ReplyCase{"lower_case", 200, "error!!!", true},
                                           ReplyCase{"longer", 200, "ERROR!!!!", true},
                                           ReplyCase{"server_error_page", 500, "<h1>Internal Server Error</h1>", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScoresScreenFlowTest, AServiceThatCannotBeReachedFailsThePageAndTheSubmission)
{
    // The first host points to a local port where no listener is expected; the empty one leaves
    // the address without a host. Both must end in the same failure alert.
    for (const char* host : {"127.0.0.1:1", ""}) {
        SCOPED_TRACE(host);
        fnd::Settings::shared().set("web.host", host);
        launch(900);
        const auto screen = arrive();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(runLoopUntil([&] { return !ui::AlertView::visibleAlerts().empty(); }));
        expectFailureAlert();
        EXPECT_TRUE(isShowingPage(*screen)); // the busy state has ended
        EXPECT_TRUE(screen->justLoaded());   // so the next load of the list is asked twice
        ASSERT_TRUE(topAlert()->dismissWithClickedButtonIndex(0));

        submitConfirmed(*screen);
        ASSERT_TRUE(submissionEnded(screen));
        expectFailureAlert();
        EXPECT_TRUE(isShowingPage(*screen));
        // The wait at the start of the next pass ends as soon as an alert is visible, so a
        // leftover one would satisfy it too early.
        ui::AlertView::removeAllAlerts();
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
    // Checked after both passes: the test service is running throughout, but neither host leads to
    // it.
    EXPECT_EQ(service.requests().size(), 0u);
}

TEST_F(ScoresScreenFlowTest, AWebHostOfMoreThanAHostAndPortOpensTheScreenAndSendsNothing)
{
    // The values are built around the running service's own host, so one that was accepted by
    // mistake could reach it and show up in the final count.
    for (const auto& [what, value] : testsupport::refusedHostValues(service.host())) {
        SCOPED_TRACE(what);
        fnd::Settings::shared().set("web.host", value);
        launch(900);
        const auto screen = arrive();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(runLoopUntil([&] { return !ui::AlertView::visibleAlerts().empty(); }));
        expectFailureAlert();
        // Gives only the fixed beginning of the message, because the reason after the colon
        // depends on the refused value.
        EXPECT_TRUE(loggedLine("The setting web.host is refused (only a host and an optional port are read): "));
        ui::AlertView::removeAllAlerts();
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
    EXPECT_EQ(service.requests().size(), 0u);
}

TEST_F(ScoresScreenFlowTest, ADeviceWithoutAnIdentifierSendsNothingAndShowsTheFailure)
{
    useNamedDevice("tall", "Test Phone", std::nullopt);
    // The list needs no identifier, so the page still loads as usual; the lack of one matters only
    // for the submission.
    const auto screen = arriveWithPage(300);
    submitConfirmed(*screen);
    // There is no wait before this check: with nothing to send, the failure alert is already up
    // when the confirmation has been dismissed.
    expectFailureAlert();
    EXPECT_TRUE(isShowingPage(*screen));
    EXPECT_FALSE(screen->connection());
    for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.005);
    EXPECT_EQ(service.count("submit"), 0u);
}

TEST_F(ScoresScreenFlowTest, LeavingDuringASubmissionStillShowsItsResultOverTheMenu)
{
    auto screen = arriveWithPage(640);
    service.hold("submit");
    submitConfirmed(*screen);
    // Leaves the screen only once the request has reached the service, so the submission is truly
    // under way when the back button is pressed.
    ASSERT_TRUE(runLoopUntil([&] { return service.waiting("submit") == 1; }));
    std::weak_ptr<ScoresViewController> watched = screen;
    screen.reset();
    tap(*watched.lock()->backBtn());
    runFor(1.0);
    EXPECT_FALSE(menu->scoresVC());
    EXPECT_FALSE(watched.expired()); // the submission keeps it

    service.release("submit");
    ASSERT_TRUE(runLoopUntil([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    auto success = topAlert();
    EXPECT_EQ(success->tag(), ScoresViewController::kSuccessAlertTag);
    // The alert hangs in the window and not in the screen's own view, which is why it can appear
    // after the screen has gone.
    EXPECT_TRUE(success->isDescendantOf(delegate->window().get()));
    EXPECT_FALSE(watched.expired()); // the alert keeps it while it is up

    // Its button reloads the list into the screen that is no longer shown.
    ASSERT_TRUE(success->dismissWithClickedButtonIndex(0));
    ASSERT_TRUE(runLoopUntil([&] { return service.count("top") == 3u; }));
    const auto reload = service.requests("top").at(2);
    EXPECT_EQ(reload.target, kTopTarget + "640");
    // The test's own pointer would keep the alert alive, and with it the screen, so it has to be
    // dropped before the wait.
    success.reset();
    EXPECT_TRUE(runLoopUntil([&] { return watched.expired(); })); // nothing holds the screen once its alert is gone
    EXPECT_FALSE(menu->scoresVC());
    // Looks for a web view among the menu's direct subviews and expects none: the late reload must
    // not bring the scores page back over the menu.
    EXPECT_EQ(menu->view()->subviews().end(),
              std::find_if(menu->view()->subviews().begin(), menu->view()->subviews().end(),
                           [](const auto& view) { return std::dynamic_pointer_cast<ui::WebView>(view) != nullptr; }));
}

TEST_F(ScoresScreenFlowTest, OverlappingSubmissionsEachEndWithTheirOwnAnswer)
{
    // Two different answers for two open requests make a mix-up visible: if one reply were lost or
    // used twice, the pair of alerts would no longer match.
    service.setSubmitReplies({{200, "ERROR!!!"}, {200, "OK"}});
    const auto screen = arriveWithPage(880);
    service.hold("submit");
    submitConfirmed(*screen);
    ASSERT_TRUE(runLoopUntil([&] { return service.waiting("submit") == 1; }));
    // Keeps the first connection, since the screen's connection() gives the newer one after the
    // second submission. Owning it also means its address cannot be reused, so the comparison
    // below is reliable.
    const auto first = screen->connection();
    submitConfirmed(*screen);
    ASSERT_TRUE(runLoopUntil([&] { return service.waiting("submit") == 2; }));
    EXPECT_NE(screen->connection(), first);

    service.release("submit");
    ASSERT_TRUE(submissionEnded(screen));
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    std::vector<int> tags = {alerts[0]->tag(), alerts[1]->tag()};
    // The order in which the two alerts appear is left open, so the tags are sorted before they
    // are compared; the failure alert's 0 comes first.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{0, ScoresViewController::kSuccessAlertTag})); // one refused, one accepted
}

} // namespace
