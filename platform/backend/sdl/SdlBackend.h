#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/ViewPainter.h"
#include "platform/backend/sdl/WindowFit.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/LaunchOptions.h"

namespace fnd {
class SuspendableClock;
}

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace ui {
class DamageRegion;
}

namespace sdl {

class Painter;
class SdlSoundPlayer;

// How the window is drawn.
//
// Software (the default): SDL's software renderer draws straight into the window's surface,
// with SDL_HINT_FRAMEBUFFER_ACCELERATION at 0 so that SDL puts no OpenGL texture behind that
// surface; only the damaged rectangles are redrawn and sent to the display
// (SDL_UpdateWindowSurfaceRects). Accelerated (asked for with --renderer accelerated): SDL's
// first accelerated renderer with vsync; it must present whole frames, so any damage redraws
// the whole window.
//
// Measured under Xvfb on a machine without a GPU (there the accelerated renderer is Mesa's
// software OpenGL rasterizer), tools/bench/desktop_figures.py, medians of 3 rounds, scale 1:
//                                            accelerated,       software, damaged
//                                            whole frames       rectangles only
//   memory 3 s after start, tall / tablet    124 / 150 MiB      43 / 80 MiB
//   CPU per 10 s in a game, tall / tablet    2.26 / 2.52 s      0.12 / 0.08 s
//   CPU per 10 s, menu at rest, tall/tablet  0.019 / 0.033 s    0.012 / 0.015 s
// Where a real GPU draws, the accelerated renderer may pay off for page curls and turned
// views; measure there before making it the default.
enum class Renderer { Software, Accelerated };

// What a player runs: one SDL window the size of the device's screen times a scale, the left
// mouse button as one finger, the wheel for scroll views, the view tree drawn into it at the
// window's real pixel size, sounds through SDL audio. The player may resize the window; the
// screen keeps its aspect ratio inside it (ScreenPlacement). The loop sleeps until the next
// event or the run loop's next item, so an idle screen costs no CPU; while anything moves it
// draws at the display's rate. Only what changed is drawn: views mark the rectangles they cover
// when something they draw changes, moving views mark theirs each frame, and the loop repaints
// and presents just those (ui::Window's damage). A minimised or hidden window suspends the application: it goes to the
// background, the run loop is suspended and the loop's time stands still (SuspendableClock),
// nothing is drawn and the process sleeps until the window comes back. Closing the window
// ends the application (willTerminate). One at a time per process.
class SdlBackend {
public:
    // Why no window can open here, or none: neither DISPLAY nor WAYLAND_DISPLAY is set (and
    // SDL_VIDEODRIVER names no driver of its own).
    static std::optional<std::string> missingDisplay();

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video and opens the window for the main screen, titled `title`, at `scale`
    // pixels per point (0: fittingScale for the display), drawn by `renderer`. Only the drivers
    // that show a window (X11, Wayland) are tried unless SDL_VIDEODRIVER names one. Answers
    // what went wrong, in one line naming the display, or none.
    std::optional<std::string> openWindow(const std::string& title, float scale, Renderer renderer = Renderer::Software);
    // Pixels per point the screen is drawn at now (it follows the window's size).
    float scale() const { return placement_.scale; }
    std::string videoDriver() const;

    // Installs the SDL sound player, the desktop URL opener and the loop's wake-up, launches
    // the application in the window and runs until the window closes or requestQuit; then
    // the application terminates. Answers the exit status. A delegate that throws while
    // launching passes the exception on.
    int run(std::shared_ptr<ui::ApplicationDelegate> delegate, const ui::LaunchOptions& options);
    // Ends run() at its next turn.
    void requestQuit() { quit_ = true; }

    // Frames drawn so far.
    std::uint64_t framesDrawn() const { return frames_; }
    // Whether the window is drawn by SDL's software renderer into its surface.
    bool drawsInSoftware() const { return !accelerated_; }

private:
    // What an event asks of the loop.
    enum class Redraw { No, IfChanged, Always };
    Redraw handle(const SDL_Event& event);
    Redraw handleWindowEvent(std::uint8_t event);
    // Draws what the window marked as damaged (everything when `whole`) and presents it.
    // Answers whether anything was drawn.
    bool drawFrame(bool whole);
    // The software renderer on the window's surface, made anew (the surface changes with the
    // window's size). Answers what went wrong, or none.
    std::optional<std::string> makeSoftwareRenderer();
    void endTouch();
    // Where the screen lies in the window now, from the renderer's output size.
    void placeScreenInWindow();
    ui::Point pointAt(int windowX, int windowY);
    // A minimised or hidden window: the application goes to the background and stands still.
    void suspend();
    // The window is back: the application returns to the foreground, then the loop resumes.
    void wake();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the window's, when drawing in software
    bool accelerated_ = false;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<SdlSoundPlayer> sound_;
    bool videoStarted_ = false;
    bool pollsForEvents_ = false;
    ScreenPlacement placement_;
    ui::Size screenPoints_{320, 568};
    float pixelsPerWindowUnit_ = 1; // output pixels per mouse coordinate (high-density displays)
    std::shared_ptr<fnd::SuspendableClock> clock_;
    double frameInterval_ = 1.0 / 60;
    std::uint32_t wakeEvent_ = 0;
    bool quit_ = false;
    bool minimized_ = false;
    bool fingerDown_ = false;
    float lastX_ = 0, lastY_ = 0;
    bool moving_ = false;
    std::uint64_t frames_ = 0;
};

} // namespace sdl
