#include "platform/backend/sdl/SoftwareCanvas.h"

#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/ScreenshotRenderer.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {
constexpr int kMaxSide = 16384;
}

SoftwareCanvas::SoftwareCanvas(int width, int height) : width_(width), height_(height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error_ = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("no picture memory: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_, surface_);
}

SoftwareCanvas::~SoftwareCanvas()
{
    painter_.reset(); // its textures go before the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

FrameReport SoftwareCanvas::draw(const ui::Window& window, float scale, double now)
{
    if (!painter_) return {};
    ViewPainter viewPainter(*painter_);
    const FrameReport report = viewPainter.paint(window, scale, now);
    SDL_RenderFlush(renderer_);
    return report;
}

std::uint32_t SoftwareCanvas::pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
    return row[x];
}

std::optional<std::string> SoftwareCanvas::savePNG(const std::filesystem::path& file) const
{
    if (!surface_) return error_;
    if (IMG_SavePNG(surface_, file.c_str()) != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
    return std::nullopt;
}

std::optional<std::string> writeScreenshot(const ui::Window& window, const std::filesystem::path& file, float scale)
{
    const ui::Size size = window.bounds().size;
    SoftwareCanvas canvas(static_cast<int>(std::lround(size.width * scale)), static_cast<int>(std::lround(size.height * scale)));
    if (!canvas.isReady()) return canvas.error();
    canvas.draw(window, scale, fnd::clock().monotonic());
    return canvas.savePNG(file);
}

void installScreenshotRenderer(float scale)
{
    ui::setScreenshotRenderer([scale](const ui::Window& window, const std::filesystem::path& file) {
        return writeScreenshot(window, file, scale);
    });
}

} // namespace sdl
