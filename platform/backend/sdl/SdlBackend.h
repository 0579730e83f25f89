#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/ViewPainter.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/LaunchOptions.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace sdl {

class Painter;
class SdlSoundPlayer;

// What a player runs: one SDL window the size of the device's screen times a whole scale,
// the left mouse button as one finger, the view tree drawn into it, sounds through SDL audio.
// The loop sleeps until the next event or the run loop's next item, so an idle screen costs no
// CPU; while anything moves it draws at the display's rate. After input or timers it draws
// only when the picture changed (frameSignature). Closing the window ends the application
// (willTerminate). One at a time per process.
class SdlBackend {
public:
    // Why no window can open here, or none: neither DISPLAY nor WAYLAND_DISPLAY is set (and
    // SDL_VIDEODRIVER names no driver of its own).
    static std::optional<std::string> missingDisplay();
    // The largest whole scale at which `points` fits within `usable` pixels (at least 1),
    // leaving room for the window's title bar.
    static int fittingScale(float pointsWide, float pointsHigh, int usableWidth, int usableHeight);

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video and opens the window for the main screen, titled `title`, at `scale`
    // pixels per point (0: the largest whole scale that fits the display). Answers what went
    // wrong, or none.
    std::optional<std::string> openWindow(const std::string& title, int scale);
    int scale() const { return scale_; }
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

private:
    // What an event asks of the loop.
    enum class Redraw { No, IfChanged, Always };
    Redraw handle(const SDL_Event& event);
    void drawFrame();
    void endTouch();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<SdlSoundPlayer> sound_;
    bool videoStarted_ = false;
    bool pollsForEvents_ = false;
    int scale_ = 1;
    double frameInterval_ = 1.0 / 60;
    std::uint32_t wakeEvent_ = 0;
    bool quit_ = false;
    bool minimized_ = false;
    bool fingerDown_ = false;
    float lastX_ = 0, lastY_ = 0;
    bool moving_ = false;
    std::uint64_t frames_ = 0;
    std::uint64_t shownSignature_ = 0;
};

} // namespace sdl
