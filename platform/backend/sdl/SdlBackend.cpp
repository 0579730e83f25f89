#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/backend/sdl/FramePacing.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/SdlSoundPlayer.h"
#include "platform/backend/sdl/WindowIcon.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DamageRegion.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {
// Points the content moves for one notch of the mouse wheel.
constexpr float kWheelStep = 40;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The display variables that are set, as "DISPLAY=:0" and "WAYLAND_DISPLAY=wayland-0".
std::string displayNames()
{
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!isSet(name)) continue;
        if (!names.empty()) names += " or ";
        names += std::string(name) + "=" + std::getenv(name);
    }
    return names.empty() ? std::string("no display variable") : names;
}

// SDL's reason on one line.
std::string sdlError()
{
    std::string error = SDL_GetError();
    for (char& c : error)
        if (c == '\n' || c == '\r') c = ' ';
    return error.empty() ? std::string("no reason given") : error;
}

bool showsNoWindow(const std::string& driver) { return driver == "dummy" || driver == "offscreen" || driver == "evdev"; }

// Whether the direct blits may copy the pictures' ARGB rows into the surface as they are.
bool takesArgbRows(const SDL_Surface* surface)
{
    return surface && (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888);
}
} // namespace

std::optional<std::string> SdlBackend::missingDisplay()
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return std::nullopt;
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend()
{
    fnd::RunLoop::main().setWakeHandler(nullptr);
    if (sound_) media::setSoundPlayer(nullptr);
    sound_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_); // frees its surface too
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::videoDriver() const
{
    const char* name = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

std::optional<std::string> SdlBackend::makeSoftwareRenderer()
{
    painter_.reset(); // its textures belong to the old renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return std::string("SDL has no surface to draw the window into: ") + sdlError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return std::string("SDL cannot draw into the window: ") + sdlError();
    painter_ = std::make_unique<Painter>(renderer_, takesArgbRows(surface_) ? surface_ : nullptr);
    return std::nullopt;
}

std::optional<std::string> SdlBackend::openWindow(const std::string& title, float scale, Renderer renderer)
{
    // A click that brings the window forward also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Only drivers that show a window count: SDL would otherwise fall back on one that draws
    // off screen, and the game would run where no one sees it. SDL_VIDEODRIVER, when set,
    // overrides this hint (the tests ask for the dummy driver so).
    const bool driverAsked = isSet("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return "the display " + displayNames() + " cannot be opened (SDL: " + sdlError() + ")";
    videoStarted_ = true;
    const std::string driver = videoDriver();
    if (showsNoWindow(driver) && !driverAsked)
        return "the display " + displayNames() + " cannot be opened (only SDL's " + driver + " video driver started)";
    // These drivers deliver no input, and SDL can only poll them; the run loop's own wait
    // serves instead.
    pollsForEvents_ = showsNoWindow(driver);

    const ui::Screen* screen = ui::Screen::mainScreen();
    screenPoints_ = screen ? screen->bounds().size : ui::Size{320, 568};
    if (scale <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fittingScale(screenPoints_.width, screenPoints_.height, usable.w, usable.h) : 1;
    }
    scale = std::clamp(scale, kMinScale, kMaxScale);
    const int width = static_cast<int>(std::lround(screenPoints_.width * scale));
    const int height = static_cast<int>(std::lround(screenPoints_.height * scale));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) return std::string("SDL cannot open a window: ") + sdlError();
    // Smaller than a quarter of the screen's points the game cannot be played.
    SDL_SetWindowMinimumSize(window_, static_cast<int>(screenPoints_.width / 4), static_cast<int>(screenPoints_.height / 4));
    setWindowIconFromBundle(window_);
    accelerated_ = renderer == Renderer::Accelerated;
    if (accelerated_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) {
            painter_ = std::make_unique<Painter>(renderer_);
        } else {
            fnd::logf("No accelerated renderer (SDL: %s); drawing in software", sdlError().c_str());
            accelerated_ = false;
        }
    }
    if (!accelerated_) {
        // The window's surface in plain memory: no OpenGL texture behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (auto problem = makeSoftwareRenderer()) return problem;
    }
    placeScreenInWindow();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    fnd::logf("Window of %d x %d pixels (scale %g), drawn by SDL's %s renderer%s on %s", width, height,
              static_cast<double>(placement_.scale), info.name ? info.name : "unknown",
              accelerated_ ? "" : " into the window's surface", driver.c_str());

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    frameInterval_ = frameInterval(SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0);
    wakeEvent_ = SDL_RegisterEvents(1);
    // Making the renderer may hide and show the window again; those steps of its setup are no
    // spell in the background. The first frame is drawn whatever came.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return std::nullopt;
}

void SdlBackend::placeScreenInWindow()
{
    int pixelsWide = 0, pixelsHigh = 0, windowWide = 0, windowHigh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
    if (window_) SDL_GetWindowSize(window_, &windowWide, &windowHigh);
    if (pixelsWide <= 0 || pixelsHigh <= 0) return;
    placement_ = placeScreen(screenPoints_, pixelsWide, pixelsHigh);
    pixelsPerWindowUnit_ = windowWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(windowWide) : 1.0f;
}

ui::Point SdlBackend::pointAt(int windowX, int windowY)
{
    const ui::Point point = placement_.toPoints(static_cast<float>(windowX) * pixelsPerWindowUnit_,
                                                static_cast<float>(windowY) * pixelsPerWindowUnit_);
    lastX_ = point.x;
    lastY_ = point.y;
    return point;
}

void SdlBackend::suspend()
{
    if (minimized_) return;
    minimized_ = true;
    endTouch();
    ui::Application::shared().enterBackground();
    if (sound_) sound_->silence();
    fnd::RunLoop::main().suspend();
    if (clock_) clock_->suspend();
}

void SdlBackend::wake()
{
    if (!minimized_) return;
    minimized_ = false;
    if (clock_) clock_->resume();
    ui::Application::shared().enterForeground();
    fnd::RunLoop::main().resume();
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
    // The loop's time stands still while the application is suspended.
    clock_ = std::make_shared<fnd::SuspendableClock>(std::make_shared<fnd::SystemClock>());
    fnd::setClock(clock_);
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
        // Suspended, it sleeps until the window comes back.
        const int wait = minimized_ ? -1 : redraw != Redraw::No ? 0 : waitMilliseconds(now, loop.nextFireTime(), moving, nextFrame);

        SDL_Event event;
        bool got = false;
        if (pollsForEvents_) {
            // A polled driver is looked at now and then while suspended: only it can end that.
            constexpr double kSuspendedPoll = 0.05;
            // Events already queued (one pushed by the last turn's own work, say) are taken now,
            // not after the wait: only posts from other threads wake the run loop's wait.
            if (wait != 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
                loop.waitAndRun(minimized_ ? kSuspendedPoll : wait < 0 ? 3600.0 : wait / 1000.0);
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
        const bool frameDue = stillMoving && after >= nextFrame - 0.0005;
        if (minimized_) {
            redraw = Redraw::No;
        } else if (redraw == Redraw::Always || frameDue || (redraw == Redraw::IfChanged && !stillMoving)) {
            // While something moves, what input and timers changed waits for the next frame.
            // A timer or a touch that changed nothing on screen costs no frame.
            if (drawFrame(redraw == Redraw::Always) || frameDue) lastFrame = after;
            redraw = Redraw::No;
        } else {
            redraw = Redraw::No;
        }
    }
    endTouch();
    // What the application schedules as it ends still runs, also when it ends minimised.
    if (clock_) clock_->resume();
    loop.resume();
    application.terminate();
    loop.runDue();
    fnd::setClock(nullptr);
    clock_.reset();
    return 0;
}

void SdlBackend::endTouch()
{
    if (!fingerDown_) return;
    fingerDown_ = false;
    if (auto window = ui::Application::shared().keyWindow()) window->touchEnded({lastX_, lastY_});
}

SdlBackend::Redraw SdlBackend::handleWindowEvent(std::uint8_t event)
{
    switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        return Redraw::No;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        suspend();
        return Redraw::No;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        wake();
        return Redraw::Always;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger that was down when the window lost the mouse is lifted where it was.
        endTouch();
        return Redraw::IfChanged;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        // The window's surface is made anew at the new size.
        if (!accelerated_) {
            if (auto problem = makeSoftwareRenderer()) fnd::logf("The window cannot be drawn: %s", problem->c_str());
        }
        placeScreenInWindow();
        return Redraw::Always;
    case SDL_WINDOWEVENT_EXPOSED:
        return Redraw::Always; // the window's pixels were lost
    default:
        return Redraw::No;
    }
}

SdlBackend::Redraw SdlBackend::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        return Redraw::No;
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event.window.event);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) return Redraw::No;
        if (auto window = ui::Application::shared().keyWindow()) {
            fingerDown_ = true;
            window->touchBegan(pointAt(event.button.x, event.button.y));
        }
        return Redraw::IfChanged;
    case SDL_MOUSEMOTION:
        if (!fingerDown_) return Redraw::No;
        if (auto window = ui::Application::shared().keyWindow()) window->touchMoved(pointAt(event.motion.x, event.motion.y));
        return Redraw::IfChanged;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) return Redraw::No;
        pointAt(event.button.x, event.button.y);
        endTouch();
        return Redraw::IfChanged;
    case SDL_MOUSEWHEEL: {
        auto window = ui::Application::shared().keyWindow();
        if (!window || minimized_) return Redraw::No;
        // Turned away from the player (y > 0) the wheel shows what lies above; a flipped
        // wheel reports the other way round.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const ui::Point delta{event.wheel.preciseX * flip * kWheelStep, -event.wheel.preciseY * flip * kWheelStep};
        const ui::Point at = placement_.toPoints(static_cast<float>(event.wheel.mouseX) * pixelsPerWindowUnit_,
                                                 static_cast<float>(event.wheel.mouseY) * pixelsPerWindowUnit_);
        return window->scrollWheel(at, delta) ? Redraw::IfChanged : Redraw::No;
    }
    default:
        // The wake-up of a posted task: the run loop runs it next.
        return Redraw::No;
    }
}

bool SdlBackend::drawFrame(bool whole)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window || !painter_) return false;
    const double now = fnd::clock().monotonic();
    moving_ = window->markMovingViews(now);
    const ui::DamageRegion damage = window->takeDamage();
    if (damage.empty() && !whole) return false;
    ViewPainter viewPainter(*painter_);
    const ui::Transform toPixels = placement_.toPixels();
    // An accelerated renderer presents whole frames only.
    if (whole || accelerated_) {
        viewPainter.paint(*window, toPixels, now);
        if (accelerated_) SDL_RenderPresent(renderer_);
        else {
            SDL_RenderFlush(renderer_);
            SDL_UpdateWindowSurface(window_);
        }
        ++frames_;
        return true;
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<SDL_Rect> drawn;
    drawn.reserve(damage.rects().size());
    for (const ui::Rect& rect : damage.rects()) {
        const SDL_Rect area = outputPixels(rect, toPixels, width, height);
        if (area.w <= 0 || area.h <= 0) continue;
        viewPainter.paint(*window, toPixels, now, area);
        drawn.push_back(area);
    }
    if (drawn.empty()) return false;
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, drawn.data(), static_cast<int>(drawn.size()));
    ++frames_;
    return true;
}

} // namespace sdl
