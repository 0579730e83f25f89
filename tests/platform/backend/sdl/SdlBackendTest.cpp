#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlSoundPlayer.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"

namespace {

void pushMouse(Uint32 type, int x, int y)
{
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
    bool didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions*) override
    {
        window_ = ui::View::make<ui::Window>(ui::Rect(0, 0, 320, 568));
        button_ = ui::View::make<ui::Button>(ui::Rect(100, 100, 120, 60));
        button_->addAction([this] { ++clicks; });
        window_->addSubview(button_);
        window_->makeKeyAndVisible();
        soundPlayerWasSdl = dynamic_cast<sdl::SdlSoundPlayer*>(&media::soundPlayer()) != nullptr;
        auto& loop = fnd::RunLoop::main();
        loop.performAfter(0.05, token_, "click", {}, [] {
            pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 150, 2 * 120); // inside the button, in pixels
            pushMouse(SDL_MOUSEMOTION, 2 * 160, 2 * 125);
            pushMouse(SDL_MOUSEBUTTONUP, 2 * 160, 2 * 125);
        });
        loop.performAfter(0.2, token_, "miss", {}, [] {
            pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 20, 2 * 20); // outside: no click
            pushMouse(SDL_MOUSEBUTTONUP, 2 * 20, 2 * 20);
        });
        loop.performAfter(0.35, token_, "post", {}, [this] {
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
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::thread worker_;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fnd::setDataDirectory(data.path());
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
    int status = -1;
    {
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

TEST(SdlDisplayTest, WithoutDisplayVariablesThereIsNoDisplay)
{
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
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_FALSE(sdl::SdlBackend::missingDisplay());
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& s : saved)
        if (s.set) setenv(s.name, s.value.c_str(), 1);
}

} // namespace
