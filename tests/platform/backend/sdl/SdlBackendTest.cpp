/*
 * Runs the SDL backend's real event loop with scripted delegates and checks what the application
 * saw of it. Each delegate builds a window at launch, queues SDL events from run loop timers or a
 * worker thread, and finally pushes a quit event so that run() returns. What happened is kept in
 * the delegate's public fields, which the tests read once the backend is gone. Event positions are
 * in pixels at scale 2, views are laid out in points. A separate test checks how a missing display
 * is recognised from environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <thread>

#include <SDL.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlSoundPlayer.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"

namespace {

void pushMouse(Uint32 type, int x, int y)
{
    // SDL_Event is a union, so only the member that belongs to the type may be filled in. The
    // motion carries the left button's mask and so counts as a drag.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void pushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// A window with one button; a click on it at scale 2, then a task posted from another thread,
// then the window closes.
class ClickingDelegate : public ui::ApplicationDelegate {
public:
    // The steps are spaced on the run loop at 0.05, 0.2 and 0.35 seconds, so each click is handled
    // before the next step begins.
    bool didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions*) override
    {
        window_ = ui::View::make<ui::Window>(ui::Rect(0, 0, 320, 568));
        button_ = ui::View::make<ui::Button>(ui::Rect(100, 100, 120, 60));
        button_->addAction([this] { ++clicks; });
        window_->addSubview(button_);
        window_->makeKeyAndVisible();
        // This is asked while the backend is alive. The test asks again after the backend's
        // destruction and expects a different player.
        soundPlayerWasSdl = dynamic_cast<sdl::SdlSoundPlayer*>(&media::soundPlayer()) != nullptr;
        auto& loop = fnd::RunLoop::main();
        // The button covers x 100 to 220 and y 100 to 160 in points. Press and release at (150,
        // 120) and (160, 125) are both inside it, and the small move between them must not cancel
        // the click.
        loop.performAfter(0.05, nullptr, [] {
            pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 150, 2 * 120); // inside the button, in pixels
            pushMouse(SDL_MOUSEMOTION, 2 * 160, 2 * 125);
            pushMouse(SDL_MOUSEBUTTONUP, 2 * 160, 2 * 125);
        });
        loop.performAfter(0.2, nullptr, [] {
            pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 20, 2 * 20); // outside: no click
            pushMouse(SDL_MOUSEBUTTONUP, 2 * 20, 2 * 20);
        });
        loop.performAfter(0.35, nullptr, [this] {
            // The quit event is pushed only by the posted task, so run() returns through this path
            // only if a post from another thread reaches the loop.
            worker_ = std::thread([this] {
                fnd::RunLoop::main().post([this] {
                    postedRan = true;
                    pushQuit();
                });
            });
        });
        return true;
    }
    void willTerminate(ui::Application&) override
    {
        terminated = true;
        // A std::thread that is still joinable when destroyed ends the process, so the worker is
        // joined before the delegate can go.
        if (worker_.joinable()) worker_.join();
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }

    int clicks = 0;
    bool postedRan = false;
    bool terminated = false;
    bool soundPlayerWasSdl = false;

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Button> button_;
    std::thread worker_;
};

void pushWindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

// A repeating timer and a posted task while the window is minimised for a while: neither runs
// until the window is restored; then willEnterForeground, the posted task, and the wheel.
class MinimisedDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions*) override
    {
        window_ = ui::View::make<ui::Window>(ui::Rect(0, 0, 320, 568));
        scroll = ui::View::make<ui::ScrollView>(ui::Rect(0, 100, 320, 300));
        scroll->setContentSize({320, 3000});
        window_->addSubview(scroll);
        window_->makeKeyAndVisible();
        // Ticks are counted twice over: the total proves that the timer ran at all, which gives
        // the zero count in the background its meaning.
        timer_ = fnd::Timer::scheduledTimer(0.01, true, [this, &app](fnd::Timer&) {
            ++ticks;
            if (app.applicationState() == ui::ApplicationState::Background) ++ticksInBackground;
        });
        fnd::RunLoop::main().performAfter(0.1, nullptr, [this, &app] {
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            // The restore has to come from another thread, because the loop's own timers stand
            // still while the window is minimised. The task is posted about 300 ms before the
            // restore, so it has to wait in the queue.
            worker_ = std::thread([this, &app] {
                fnd::RunLoop::main().post([this, &app] {
                    postedRan = true;
                    postedInBackground = app.applicationState() == ui::ApplicationState::Background;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            });
        });
        return true;
    }
    void willEnterForeground(ui::Application&) override
    {
        ++foregrounds;
        // Keeps the value postedRan has at this moment. False means the posted task had not run
        // before the application was told of its return.
        postedBeforeForeground = postedRan;
        // The wheel turns at 0.05 seconds and the quit follows at 0.1, which leaves the loop time
        // to scroll before it ends.
        fnd::RunLoop::main().performAfter(0.05, nullptr, [] {
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = -2; // two notches towards the player: further down the content
            wheel.wheel.preciseY = -2;
            wheel.wheel.mouseX = 2 * 100;
            wheel.wheel.mouseY = 2 * 200; // over the scroll view, in pixels at scale 2
            wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            SDL_PushEvent(&wheel);
        });
        fnd::RunLoop::main().performAfter(0.1, nullptr, [] { pushQuit(); });
    }
    void willTerminate(ui::Application&) override
    {
        // The worker and the timer both hold a bare pointer to this delegate, so both are stopped
        // before it can be destroyed.
        if (worker_.joinable()) worker_.join();
        timer_->invalidate();
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }

    std::shared_ptr<ui::ScrollView> scroll;
    int ticks = 0;
    int ticksInBackground = 0;
    int foregrounds = 0;
    bool postedRan = false;
    bool postedInBackground = false;
    bool postedBeforeForeground = false;

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<fnd::Timer> timer_;
    std::thread worker_;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver that is already set in the environment. The variables
        // must be in place before SDL starts its video or audio.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fnd::setDataDirectory(data.path());
        // The run loop and the application are shared by the whole process, so they are reset
        // before and after each test to keep timers and state from leaking into the next.
        fnd::RunLoop::main().reset();
        ui::Application::shared().reset();
    }
    void TearDown() override
    {
        ui::Application::shared().reset();
        fnd::RunLoop::main().reset();
    }
    testsupport::TempDir data;
};

TEST_F(SdlBackendTest, TheMouseIsOneFingerInPointsAndClosingTerminates)
{
    auto delegate = std::make_shared<ClickingDelegate>();
    // Starts at -1 so that the 0 expected later can only have come from run().
    int status = -1;
    {
        // The inner scope destroys the backend before the final checks, one of which needs it
        // gone: the sound player must no longer be SDL's.
        sdl::SdlBackend backend;
        ASSERT_FALSE(backend.openWindow("Test", 2)) << "SDL's dummy video driver opens a window";
        EXPECT_EQ(backend.scale(), 2);
        status = backend.run(delegate, {});
        EXPECT_GE(backend.framesDrawn(), 1u);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delegate->clicks, 1) << "the click inside the button, none outside";
    EXPECT_TRUE(delegate->postedRan) << "a task posted from another thread woke the loop";
    EXPECT_TRUE(delegate->terminated) << "closing the window ends the application";
    EXPECT_TRUE(delegate->soundPlayerWasSdl);
    EXPECT_EQ(dynamic_cast<sdl::SdlSoundPlayer*>(&media::soundPlayer()), nullptr) << "the player goes with the backend";
}

TEST_F(SdlBackendTest, AMinimisedWindowSuspendsTheApplicationUntilItIsRestored)
{
    auto delegate = std::make_shared<MinimisedDelegate>();
    {
        sdl::SdlBackend backend;
        ASSERT_FALSE(backend.openWindow("Test", 2));
        EXPECT_EQ(backend.run(delegate, {}), 0);
    }
    EXPECT_GT(delegate->ticks, 0);
    EXPECT_EQ(delegate->ticksInBackground, 0) << "no timer fires while the window is minimised";
    EXPECT_EQ(delegate->foregrounds, 1);
    EXPECT_TRUE(delegate->postedRan);
    EXPECT_FALSE(delegate->postedInBackground) << "posted work waits for the restore";
    EXPECT_FALSE(delegate->postedBeforeForeground) << "the application is back in the foreground before the loop resumes";
    // The wheel event had y = -2, so 80 points of offset means 40 points for each notch.
    EXPECT_EQ(delegate->scroll->contentOffset().y, 80) << "two notches of the wheel over the scroll view";
}

TEST(SdlDisplayTest, WithoutDisplayVariablesThereIsNoDisplay)
{
    // Keeps apart a variable that was unset and one that was set but empty, since both are stored
    // with an empty value.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? value : "", value != nullptr});
        unsetenv(name);
    }
    const auto missing = sdl::SdlBackend::missingDisplay();
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("DISPLAY"), std::string::npos);
    // Either display variable is enough: with DISPLAY still unset, a Wayland name alone makes the
    // problem go away.
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_FALSE(sdl::SdlBackend::missingDisplay());
    unsetenv("WAYLAND_DISPLAY");
    // Only variables that were set before are written back, the others stay unset as they were
    // found.
    for (const auto& s : saved)
        if (s.set) setenv(s.name, s.value.c_str(), 1);
}

} // namespace
