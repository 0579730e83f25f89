#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/ViewPainter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace ui {
class Window;
}

namespace sdl {

// A picture in memory that SDL's software renderer draws views into: no window and no display
// needed (it works without SDL's video at all). Used for screenshots, tests and benchmarks;
// keeps its textures between frames.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False when the surface or the renderer could not be made (see error()).
    bool isReady() const { return painter_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the window at `scale` pixels per point as it looks at monotonic time `now`.
    FrameReport draw(const ui::Window& window, float scale, double now);
    // The pixel as 0xAARRGGBB (0 outside the canvas).
    std::uint32_t pixel(int x, int y) const;
    // Writes the canvas as a PNG file; answers none or what went wrong.
    std::optional<std::string> savePNG(const std::filesystem::path& file) const;

    SDL_Surface* surface() const { return surface_; }
    Painter* painter() const { return painter_.get(); }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::string error_;
};

// Draws the window as it looks now into a PNG file at `scale` pixels per point.
std::optional<std::string> writeScreenshot(const ui::Window& window, const std::filesystem::path& file, float scale);

// Installs writeScreenshot at the scale as the platform's screenshot renderer (the driver's
// `screenshot` command uses it).
void installScreenshotRenderer(float scale);

} // namespace sdl
