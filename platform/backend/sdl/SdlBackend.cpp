#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/backend/sdl/FramePacing.h"
#include "platform/backend/sdl/FrameSignature.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/SdlSoundPlayer.h"
#include "platform/backend/sdl/WindowIcon.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {
// Room for the window manager's title bar and frame, which the usable bounds do not count.
constexpr int kFrameAllowance = 48;
constexpr int kMaxScale = 8;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

std::optional<std::string> SdlBackend::missingDisplay()
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return std::nullopt;
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
}

int SdlBackend::fittingScale(float pointsWide, float pointsHigh, int usableWidth, int usableHeight)
{
    if (pointsWide <= 0 || pointsHigh <= 0) return 1;
    const int across = static_cast<int>(static_cast<float>(usableWidth) / pointsWide);
    const int down = static_cast<int>(static_cast<float>(usableHeight - kFrameAllowance) / pointsHigh);
    return std::clamp(std::min(across, down), 1, kMaxScale);
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend()
{
    fnd::RunLoop::main().setWakeHandler(nullptr);
    if (sound_) media::setSoundPlayer(nullptr);
    sound_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::videoDriver() const
{
    const char* name = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

std::optional<std::string> SdlBackend::openWindow(const std::string& title, int scale)
{
    // A click that brings the window forward also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL cannot start its video: ") + SDL_GetError();
    videoStarted_ = true;
    // These drivers deliver no input, and SDL can only poll them; the run loop's own wait
    // serves instead.
    const std::string driver = videoDriver();
    pollsForEvents_ = driver == "dummy" || driver == "offscreen" || driver == "evdev";

    const ui::Screen* screen = ui::Screen::mainScreen();
    const ui::Size points = screen ? screen->bounds().size : ui::Size{320, 568};
    if (scale <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fittingScale(points.width, points.height, usable.w, usable.h) : 1;
    }
    scale_ = std::clamp(scale, 1, kMaxScale);
    const int width = static_cast<int>(std::lround(points.width * static_cast<float>(scale_)));
    const int height = static_cast<int>(std::lround(points.height * static_cast<float>(scale_)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!window_) return std::string("SDL cannot open a window: ") + SDL_GetError();
    setWindowIconFromBundle(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return std::string("SDL cannot draw into the window: ") + SDL_GetError();
    painter_ = std::make_unique<Painter>(renderer_);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    fnd::logf("Window of %d x %d pixels (scale %d), drawn by SDL's %s renderer on %s", width, height, scale_,
              info.name ? info.name : "unknown", driver.c_str());

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    frameInterval_ = frameInterval(SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0);
    wakeEvent_ = SDL_RegisterEvents(1);
    return std::nullopt;
}

int SdlBackend::run(std::shared_ptr<ui::ApplicationDelegate> delegate, const ui::LaunchOptions& options)
{
    if (!window_) return 1;
    auto& loop = fnd::RunLoop::main();
    if (wakeEvent_ != static_cast<std::uint32_t>(-1)) {
        const std::uint32_t type = wakeEvent_;
        // Called on the posting thread; SDL_PushEvent may be called from any thread.
        loop.setWakeHandler([type] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }
    sound_ = std::make_shared<SdlSoundPlayer>();
    media::setSoundPlayer(sound_);
    auto& application = ui::Application::shared();
    application.setURLOpener(ui::openWithDesktop);
    application.launch(std::move(delegate), options);

    auto& clock = fnd::clock();
    Redraw redraw = Redraw::Always;
    double lastFrame = -1.0e9;
    while (!quit_) {
        const double now = clock.monotonic();
        const bool moving = moving_ || ui::hasRunningAnimations();
        const double nextFrame = lastFrame + frameInterval_;
        const int wait = redraw != Redraw::No ? 0 : waitMilliseconds(now, loop.nextFireTime(), moving, nextFrame);

        SDL_Event event;
        bool got = false;
        if (pollsForEvents_) {
            if (wait != 0) loop.waitAndRun(wait < 0 ? 3600.0 : wait / 1000.0);
            got = SDL_PollEvent(&event) != 0;
            if (wait != 0) redraw = std::max(redraw, Redraw::IfChanged);
        } else if (wait < 0) {
            got = SDL_WaitEvent(&event) != 0;
        } else if (wait == 0) {
            got = SDL_PollEvent(&event) != 0;
        } else {
            got = SDL_WaitEventTimeout(&event, wait) != 0;
        }
        while (got) {
            redraw = std::max(redraw, handle(event));
            got = SDL_PollEvent(&event) != 0;
        }
        if (quit_) break;
        if (loop.runDue() > 0) redraw = std::max(redraw, Redraw::IfChanged);

        const double after = clock.monotonic();
        const bool stillMoving = moving_ || ui::hasRunningAnimations();
        if (minimized_) {
            redraw = Redraw::No;
        } else if (redraw == Redraw::Always || (stillMoving && after >= nextFrame - 0.0005)) {
            drawFrame();
            lastFrame = after;
            redraw = Redraw::No;
        } else if (redraw == Redraw::IfChanged) {
            // A timer or a touch that changed nothing on screen costs no frame.
            auto window = ui::Application::shared().keyWindow();
            if (window && frameSignature(*window, after) != shownSignature_) {
                drawFrame();
                lastFrame = after;
            }
            redraw = Redraw::No;
        }
    }
    endTouch();
    application.terminate();
    loop.runDue();
    return 0;
}

void SdlBackend::endTouch()
{
    if (!fingerDown_) return;
    fingerDown_ = false;
    if (auto window = ui::Application::shared().keyWindow()) window->touchEnded({lastX_, lastY_});
}

SdlBackend::Redraw SdlBackend::handle(const SDL_Event& event)
{
    auto point = [this](int x, int y) {
        lastX_ = static_cast<float>(x) / static_cast<float>(scale_);
        lastY_ = static_cast<float>(y) / static_cast<float>(scale_);
        return ui::Point{lastX_, lastY_};
    };
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        return Redraw::No;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            return Redraw::No;
        case SDL_WINDOWEVENT_MINIMIZED:
            endTouch();
            if (!minimized_) ui::Application::shared().enterBackground();
            minimized_ = true;
            return Redraw::No;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) ui::Application::shared().enterForeground();
            minimized_ = false;
            return Redraw::Always;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger that was down when the window lost the mouse is lifted where it was.
            endTouch();
            return Redraw::IfChanged;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            return Redraw::Always; // the window's pixels were lost
        default:
            return Redraw::No;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) return Redraw::No;
        if (auto window = ui::Application::shared().keyWindow()) {
            fingerDown_ = true;
            window->touchBegan(point(event.button.x, event.button.y));
        }
        return Redraw::IfChanged;
    case SDL_MOUSEMOTION:
        if (!fingerDown_) return Redraw::No;
        if (auto window = ui::Application::shared().keyWindow()) window->touchMoved(point(event.motion.x, event.motion.y));
        return Redraw::IfChanged;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) return Redraw::No;
        point(event.button.x, event.button.y);
        endTouch();
        return Redraw::IfChanged;
    default:
        // The wake-up of a posted task: the run loop runs it next.
        return Redraw::No;
    }
}

void SdlBackend::drawFrame()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window || !painter_) return;
    const double now = fnd::clock().monotonic();
    ViewPainter viewPainter(*painter_);
    moving_ = viewPainter.paint(*window, static_cast<float>(scale_), now).moving;
    shownSignature_ = frameSignature(*window, now);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

} // namespace sdl
