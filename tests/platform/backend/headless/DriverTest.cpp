/*
 * Sends text commands to the driver of the headless backend and compares its JSON answers with
 * what really happened in a small application. The fixture launches that application on a fresh
 * backend, and run() hands one line to the driver. Effects are then read from the delegate, the
 * touch pad or the backend's records. Time is the backend's own and moves when commands such as
 * tap, drag and wait spend it, so the tests can expect exact times.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/backend/headless/Driver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenshotRenderer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Writes down each touch it gets, in window coordinates, with the clock's time.
class TouchPad : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "TouchPad"; }
    void touchesBegan(const ui::Touch& t) override { note("began", t); }
    void touchesMoved(const ui::Touch& t) override { note("moved", t); }
    void touchesEnded(const ui::Touch& t) override { note("ended", t); }
    // Adds to the base class's description, so the tree command shows the number of touches next
    // to the usual properties.
    void describeForDriver(json& out) const override
    {
        View::describeForDriver(out);
        out["touches"] = static_cast<int>(events.size());
    }

    struct Event {
        std::string phase;
        ui::Point at;
        double time;
    };
    std::vector<Event> events;

private:
    void note(const char* phase, const ui::Touch& t)
    {
        // Window coordinates match those of the commands. In the pad's own they would be 200 lower
        // in y.
        events.push_back({phase, t.windowLocation(), fnd::clock().monotonic()});
    }
};

class TestDelegate : public ui::ApplicationDelegate, public ui::AlertViewDelegate {
public:
    // The layout fixes the numbers used in the tests. The button covers x 10 to 110 and y 10 to
    // 50, so "tap 60 30" hits its centre. The pad fills the window from y 200 down, and its inner
    // view starts at y 220 in the window.
    bool didFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions*) override
    {
        mainWindow = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 480));
        auto root = ui::View::make(ui::Rect(0, 0, 320, 480));
        pad = std::make_shared<TouchPad>(ui::Rect(0, 200, 320, 280));
        pad->setOutletName("pad");
        root->addSubview(pad);
        auto inner = ui::View::make(ui::Rect(50, 20, 100, 100));
        inner->setTag(7);
        pad->addSubview(inner);
        button = std::make_shared<ui::Button>(ui::Rect(10, 10, 100, 40));
        button->setTitle("Go", ui::ControlState::Normal);
        button->setOutletName("goBtn");
        sound = media::createSystemSound("correct", "wav");
        // Holds a plain pointer to the delegate, so the delegate has to outlive any press of the
        // button.
        button->addAction([this, &app] {
            media::playSystemSound(sound);
            app.openURL("https://example.com/go");
            // Incremented before it is stored, so the saved value equals the number of presses so
            // far.
            fnd::UserDefaults::standard().setInteger(++presses, "presses");
        });
        root->addSubview(button);
        mainWindow->addSubview(root);
        mainWindow->makeKeyAndVisible();
        return true;
    }
    // The index counts all the alert's buttons: for showAlert(), Cancel is 0, One is 1 and Two is
    // 2.
    void clickedButtonAtIndex(ui::AlertView&, int index) override { clicked.push_back(index); }
    std::shared_ptr<ui::Window> window() const override { return mainWindow; }

    std::shared_ptr<ui::Window> mainWindow;
    std::shared_ptr<TouchPad> pad;
    std::shared_ptr<ui::Button> button;
    media::SystemSoundID sound = media::kSilentSound;
    long presses = 0;
    std::vector<int> clicked;
};

// The order of SetUp matters: folders, defaults and bundle come first, then the resets of the
// shared application and run loop, then backend, launch and driver. The shared objects outlive a
// single test, so they are reset again in TearDown.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::setLogSink([](const std::string&) {});
        fnd::setDataDirectory(data.path());
        // Opened on this test's own empty folder, so a "presses" value from another test cannot
        // show up.
        fnd::UserDefaults::standard().open(data.path());
        // Has to exist before the launch, because the delegate creates its sound from this name
        // while launching.
        resources.write("sounds/correct.wav", "RIFF");
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(resources.path());
        ui::Application::shared().reset();
        fnd::RunLoop::main().reset();
        backend = std::make_unique<headless::HeadlessBackend>(800000000.0);
        delegate = std::make_shared<TestDelegate>();
        backend->launch(delegate);
        driver = std::make_unique<headless::Driver>(*backend);
    }
    void TearDown() override
    {
        // Goes first because it was built on a reference to the backend, which is released further
        // down.
        driver.reset();
        ui::AlertView::removeAllAlerts();
        // The renderer is global, and a test's lambda may refer to that test's locals, so it must
        // not stay set.
        ui::setScreenshotRenderer(nullptr);
        // Needs the id stored in the delegate, so it comes before the delegate is let go.
        media::disposeSystemSound(delegate->sound);
        delegate.reset();
        ui::Application::shared().reset();
        fnd::RunLoop::main().reset();
        backend.reset();
        fnd::Bundle::main().reset();
        fnd::setLogSink({});
    }
    json run(const std::string& line) { return driver->execute(line); }
    std::shared_ptr<ui::AlertView> showAlert(std::string title)
    {
        auto alert = std::make_shared<ui::AlertView>(std::move(title), "message", delegate, "Cancel",
                                                     std::vector<std::string>{"One", "Two"});
        alert->setTag(999);
        alert->show();
        return alert;
    }

    // Members are destroyed in reverse order, so the two folders go after everything that was
    // built on them.
    testsupport::TempDir data;
    testsupport::TempDir resources;
    std::unique_ptr<headless::HeadlessBackend> backend;
    std::shared_ptr<TestDelegate> delegate;
    std::unique_ptr<headless::Driver> driver;
};

TEST_F(DriverTest, TapPressesAButtonAndItsEffectsAreRecorded)
{
    // A tap takes 0.05 s of the clock, so the second one ends at 0.1. Fractions of a point are
    // accepted too.
    EXPECT_EQ(run("tap 60 30"), (json{{"ok", true}, {"time", 0.05}}));
    EXPECT_EQ(run("tap 60.5 30.25"), (json{{"ok", true}, {"time", 0.1}}));
    EXPECT_EQ(delegate->presses, 2);
    // Each sound bears the time at which its tap's answer was given, so the button acted at the
    // end of the tap.
    EXPECT_EQ(run("sounds"), (json{{"sounds", {{{"name", "correct"}, {"time", 0.05}}, {{"name", "correct"}, {"time", 0.1}}}}}));
    EXPECT_EQ(run("urls"), (json{{"urls", {"https://example.com/go", "https://example.com/go"}}}));
    EXPECT_EQ(run("defaults")["defaults"]["presses"], 2);
    // The button ends at x 110 and the pad begins at y 200, so this point meets neither.
    run("tap 300 30"); // beside the button
    EXPECT_EQ(delegate->presses, 2);
}

TEST_F(DriverTest, SoundsAndURLsListWhatCameSinceThePreviousAsk)
{
    run("tap 60 30");
    EXPECT_EQ(run("sounds")["sounds"].size(), 1u);
    EXPECT_EQ(run("sounds"), (json{{"sounds", json::array()}}));
    EXPECT_EQ(run("urls")["urls"].size(), 1u);
    EXPECT_EQ(run("urls"), (json{{"urls", json::array()}}));
    run("tap 60 30");
    run("tap 60 30");
    // Asking costs no time: the first tap ended at 0.05, so these two end at 0.1 and 0.15.
    EXPECT_EQ(run("sounds"), (json{{"sounds", {{{"name", "correct"}, {"time", 0.1}}, {{"name", "correct"}, {"time", 0.15}}}}}));
    EXPECT_EQ(run("urls"), (json{{"urls", {"https://example.com/go", "https://example.com/go"}}}));
    // The answer also emptied the backend's own record, so a test that needs the sounds must not
    // ask for them first.
    EXPECT_TRUE(backend->soundsPlayed().empty());
}

TEST_F(DriverTest, DragMovesInStepsAndEndsAtTheLastPoint)
{
    // Four steps make six events: one began, four moved and one ended. The 0.08 s cover the five
    // gaps between them.
    ASSERT_EQ(run("drag 10 210 110 310 4"), (json{{"ok", true}, {"time", 0.08}}));
    const auto& events = delegate->pad->events;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events.front().phase, "began");
    EXPECT_EQ(events.back().phase, "ended");
    // Each step is (110 - 10) / 4 = 25 points. The last move already reaches 110, and the touch
    // ends there without moving further. In this drag y is x + 200 at every point.
    const float expectedX[] = {10, 35, 60, 85, 110, 110};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(events[i].at.x, expectedX[i]);
        EXPECT_FLOAT_EQ(events[i].at.y, expectedX[i] + 200);
        if (i > 0) {
            EXPECT_GT(events[i].time, events[i - 1].time);
        }
    }
    run("drag 10 210 20 220");
    // events is a reference to the pad's own list, so it has grown: one began, ten moved and one
    // ended make the 12.
    EXPECT_EQ(events.size(), 6u + 12u); // ten moves by default
}

TEST_F(DriverTest, TreeListsViewsBackToFrontWithWindowFramesAndOwnProperties)
{
    // Hiding the pad separates the two flags below: its child is not hidden itself but is not
    // visible either. Hidden views stay in the list.
    delegate->pad->setHidden(true);
    const json tree = run("tree");
    EXPECT_EQ(tree["window"]["class"], "Window");
    EXPECT_EQ(tree["window"]["windowFrame"], json({0, 0, 320, 480}));
    const json& views = tree["views"];
    ASSERT_EQ(views.size(), 4u);
    // root, then the pad with its child, then the button (in front of them).
    EXPECT_EQ(views[0]["depth"], 1);
    EXPECT_EQ(views[1]["outlet"], "pad");
    EXPECT_EQ(views[1]["class"], "TouchPad");
    EXPECT_EQ(views[1]["touches"], 0);
    EXPECT_EQ(views[2]["tag"], 7);
    // The parent is given as an index into this same list, here the pad at 1.
    EXPECT_EQ(views[2]["parent"], 1);
    EXPECT_EQ(views[2]["frame"], json({50, 20, 100, 100}));        // in its superview
    // The pad stands at y 200 and the child at 20 inside it, which makes 220; x stays 50 because
    // the pad starts at 0.
    EXPECT_EQ(views[2]["windowFrame"], json({50, 220, 100, 100})); // in the window
    EXPECT_EQ(views[2]["hidden"], false);
    EXPECT_EQ(views[2]["visible"], false); // its parent is hidden
    EXPECT_EQ(views[3]["title"], "Go");
    EXPECT_EQ(views[3]["enabled"], true);
    EXPECT_EQ(views[3]["visible"], true);
    for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i]["index"], i);
}

TEST_F(DriverTest, AlertsAreShownClickedAndRecorded)
{
    EXPECT_EQ(run("alert"), (json{{"alert", nullptr}, {"alerts", json::array()}}));
    EXPECT_EQ(run("alert-click 0"), (json{{"error", "no alert is showing"}}));

    // An alert that comes up in the middle of a wait is noticed at its own time.
    fnd::RunLoop::main().performAfter(1.5, nullptr, [this] { showAlert("Later"); });
    // The alert comes up at 1.5 and the wait still runs to its end at 3.
    run("wait 3");
    showAlert("Top");
    const json answer = run("alert");
    ASSERT_EQ(answer["alerts"].size(), 2u);
    // "alert" is the one on top, while "alerts" holds both.
    EXPECT_EQ(answer["alert"]["title"], "Top");
    EXPECT_EQ(answer["alert"]["buttons"], json({"Cancel", "One", "Two"}));
    EXPECT_EQ(answer["alert"]["tag"], 999);

    // The refused index leaves the alert up, so the next click still has it to act on.
    EXPECT_EQ(run("alert-click 3")["error"], "INDEX: the alert has buttons 0 to 2");
    // Closes "Top" and uncovers "Later", which takes the next click. That is why the delegate sees
    // 2 and then 1.
    EXPECT_TRUE(run("alert-click 2")["ok"]);
    EXPECT_TRUE(run("alert-click 1")["ok"]);
    EXPECT_EQ(delegate->clicked, (std::vector<int>{2, 1}));
    EXPECT_TRUE(run("alert")["alert"].is_null());

    // The record keeps alerts after they are dismissed, in the order they were shown.
    const auto& shown = backend->alertsShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Later");
    // The time it was shown, not the 3 s at which the wait returned.
    EXPECT_DOUBLE_EQ(shown[0].time, 1.5);
    EXPECT_EQ(shown[1].title, "Top");
    EXPECT_EQ(shown[1].tag, 999);
}

TEST_F(DriverTest, WaitRunsWhatFallsDue)
{
    int fired = 0;
    fnd::RunLoop::main().performAfter(2.0, nullptr, [&] { ++fired; });
    // Stops just short of the due time. The next 0.001 s reaches 2.0, and reaching it is enough to
    // fire.
    EXPECT_EQ(run("wait 1.999"), (json{{"ok", true}, {"time", 1.999}}));
    EXPECT_EQ(fired, 0);
    run("wait 0.001");
    EXPECT_EQ(fired, 1);
}

TEST_F(DriverTest, InTheBackgroundNothingFiresAndTheClockStandsStillUntilTheForeground)
{
    std::vector<double> ticks;
    auto timer = fnd::Timer::scheduledTimer(0.5, true, [&](fnd::Timer&) { ticks.push_back(backend->now()); });
    // Ends between two ticks: one has fired at 0.5, and 0.25 s remain until the next at 1.0.
    run("wait 0.75");
    ASSERT_EQ(ticks.size(), 1u);
    const double wallBefore = fnd::timeIntervalSinceReferenceDate();

    EXPECT_EQ(run("background"), (json{{"ok", true}, {"time", 0.75}}));
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Background);
    // The tap's point lies on the pad, so the empty event list below shows that the touch was
    // refused, not that it missed.
    for (const char* line : {"tap 50 300", "drag 1 2 3 4", "alert-click 0"})
        EXPECT_EQ(run(line), (json{{"error", "the application is in the background (send foreground first)"}})) << line;
    EXPECT_TRUE(delegate->pad->events.empty()) << "a minimised window takes no touches";
    EXPECT_EQ(run("wait 60"), (json{{"ok", true}, {"time", 0.75}})) << "the suspended time is not counted";
    EXPECT_EQ(ticks.size(), 1u) << "no timer fires in the background";
    EXPECT_DOUBLE_EQ(fnd::timeIntervalSinceReferenceDate(), wallBefore + 60) << "the wall time goes on";

    EXPECT_EQ(run("foreground"), (json{{"ok", true}, {"time", 0.75}}));
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Active);
    EXPECT_EQ(ticks.size(), 1u) << "the timer takes up where it stood";
    run("wait 0.25");
    // The second tick comes at 1.0 on the clock, after the 0.25 s that were left. The 60 s in the
    // background bring no extra ticks.
    EXPECT_EQ(ticks, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(run("foreground"), (json{{"ok", true}, {"time", 1.0}})) << "already there: nothing changes";
    // The timer's callback refers to the local ticks, so it has to stop before the test returns.
    timer->invalidate();
}

TEST_F(DriverTest, ScreenshotsNeedARenderer)
{
    EXPECT_EQ(run("screenshot /tmp/shot.png"), (json{{"error", "no renderer"}}));
    std::string drawnTo;
    // A renderer returns nothing on success and a text on failure; the driver answers with that
    // text as the error.
    ui::setScreenshotRenderer([&](const ui::Window& window, const std::filesystem::path& file) -> std::optional<std::string> {
        drawnTo = file.string();
        if (window.bounds().size.width != 320) return "wrong window";
        return std::nullopt;
    });
    // The file name is the rest of the line: the extra space before it and the one after it are
    // dropped, while the space inside stays.
    EXPECT_EQ(run("screenshot  /tmp/a folder/shot.png "), (json{{"ok", true}, {"file", "/tmp/a folder/shot.png"}}));
    EXPECT_EQ(drawnTo, "/tmp/a folder/shot.png");
    ui::setScreenshotRenderer([](const ui::Window&, const std::filesystem::path&) -> std::optional<std::string> {
        return "disk full";
    });
    EXPECT_EQ(run("screenshot x.png"), (json{{"error", "disk full"}}));
}

TEST_F(DriverTest, BadCommandsAreAnsweredWithAnErrorAndTheDriverGoesOn)
{
    struct Case {
        const char* line;
        const char* error;
    };
    // The cases cover the command name, the number of arguments, their form and their range. "nan"
    // is refused as not a number, whereas 1e300 is read as a number and fails on the range. For
    // STEPS, 2.5 fails for not being whole.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"tap 1", "usage: tap X Y"},
        {"tap one 2", "X: 'one' is not a number"},
        {"tap 1 nan", "Y: 'nan' is not a number"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 3 4 0", "STEPS: from 1 to 1000"},
        {"drag 1 2 3 4 2.5", "STEPS: '2.5' is not a whole number"},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "SECONDS: from 0 to 34560000"},
        {"wait 1e300", "SECONDS: from 0 to 34560000"},
        {"alert-click x", "INDEX: 'x' is not a whole number"},
        {"tree now", "usage: tree"},
        {"screenshot", "usage: screenshot FILE"},
        {"background now", "usage: background"},
        {"foreground 1", "usage: foreground"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), (json{{"error", c.error}}));
    }
    // Answered with null, not with an error object.
    EXPECT_TRUE(run("   ").is_null()); // blank lines are skipped
    EXPECT_FALSE(driver->finished());
    // No refused command has moved the clock.
    EXPECT_EQ(backend->now(), 0.0);
}

TEST_F(DriverTest, RunAnswersOneLinePerCommandUntilQuit)
{
    // The blank line gets no answer, the unknown command gets an error and the loop goes on. The
    // tap after quit is never read as a command, so presses stays at 1.
    std::istringstream in("tap 60 30\n\nnope\nquit\ntap 60 30\n");
    std::ostringstream out;
    EXPECT_EQ(driver->run(in, out), 0);
    EXPECT_EQ(out.str(), "{\"ok\":true,\"time\":0.05}\n{\"error\":\"unknown command 'nope'\"}\n{\"ok\":true}\n");
    EXPECT_TRUE(driver->finished());
    EXPECT_EQ(delegate->presses, 1);
    // Quitting leaves the application in the background, not active.
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Background);
}

TEST_F(DriverTest, NoWindowIsAnError)
{
    // The delegate's window() returns null from here on, and commands that need a window answer
    // with an error.
    delegate->mainWindow.reset();
    EXPECT_EQ(run("tap 1 1"), (json{{"error", "no window"}}));
    EXPECT_EQ(run("tree"), (json{{"error", "no window"}}));
}

} // namespace
