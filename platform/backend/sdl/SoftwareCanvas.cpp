/*
 * Draws a window's views into a 32-bit surface in memory and saves that surface as PNG. The
 * constructor makes surface, renderer and painter in that order, each needing the one before, and
 * stops at the first failure with the reason in error_; without a painter, draw does nothing.
 * Saving encodes through a custom SDL stream into a byte vector, then writes the bytes with stdio.
 * A screenshot runs this whole path once, on a canvas of its own.
 */
#include "platform/backend/sdl/SoftwareCanvas.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/ScreenshotRenderer.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {
// At 4 bytes per pixel the largest picture takes 16384 * 16384 * 4 bytes, 1 GiB, so the byte
// offset of a row still fits an int.
constexpr int kMaxSide = 16384;

// An SDL stream that appends what is written to a byte vector.
std::size_t appendToVector(SDL_RWops* stream, const void* data, std::size_t size, std::size_t count)
{
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size * count);
    // SDL expects the number of objects written, not of bytes; fewer than count would mean a
    // failed write.
    return count;
}

Sint64 vectorSize(SDL_RWops* stream) { return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1)->size()); }

// Only forward writes are made; a seek that asks for anything else fails.
Sint64 vectorSeek(SDL_RWops* stream, Sint64 offset, int whence)
{
    const Sint64 end = vectorSize(stream);
    // The write position is always the end, so asking for the current position answers the size.
    // With 100 bytes written, RW_SEEK_SET to 100 succeeds and to 0 fails.
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
    if (whence == RW_SEEK_SET && offset == end) return end;
    return SDL_SetError("the PNG stream cannot seek");
}

std::size_t refuseRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

// Frees the stream alone; the byte vector belongs to encodePNG's caller and outlives it.
int closeStream(SDL_RWops* stream)
{
    SDL_FreeRW(stream);
    return 0;
}

std::optional<std::string> encodePNG(SDL_Surface* surface, std::vector<std::uint8_t>& out)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return std::string("no memory for the picture: ") + SDL_GetError();
    stream->size = vectorSize;
    stream->seek = vectorSeek;
    stream->read = refuseRead;
    stream->write = appendToVector;
    stream->close = closeStream;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &out;
    // The final 1 has SDL_image close the stream through closeStream, so it must not be freed
    // again here.
    const int result = IMG_SavePNG_RW(surface, stream, 1);
    if (result != 0) return std::string(IMG_GetError());
    return std::nullopt;
}

std::optional<std::string> writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    const auto failure = [&](int error) { return "cannot write " + file.string() + ": " + std::strerror(error); };
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return failure(errno);
    // Flushing here brings out errors of buffered bytes, such as a full disk, while errno still
    // tells the cause.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // Kept because fclose, which runs even after a failed write to release the handle, may change
    // errno.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written) return failure(writeError);
    if (!closed) return failure(errno);
    return std::nullopt;
}
} // namespace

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
    // Made only once everything else exists, which is why isReady and draw need to test nothing
    // but the painter.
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
    // SDL may queue drawing commands; the flush carries them out, so that pixel and savePNG read
    // the finished frame from the surface.
    SDL_RenderFlush(renderer_);
    return report;
}

std::uint32_t SoftwareCanvas::pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The pitch is the length of a row in bytes, padding included, so the row is found with byte
    // arithmetic before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
    return row[x];
}

std::optional<std::string> SoftwareCanvas::savePNG(const std::filesystem::path& file) const
{
    if (!surface_) return error_;
    // The picture is encoded into memory first and written here, where every step of the write
    // is checked: the image library does not report a failed flush or close of its file.
    std::vector<std::uint8_t> png;
    if (auto problem = encodePNG(surface_, png)) return "cannot write " + file.string() + ": " + *problem;
    return writeFile(file, png);
}

std::optional<std::string> writeScreenshot(const ui::Window& window, const std::filesystem::path& file, float scale)
{
    const ui::Size size = window.bounds().size;
    // Sides are rounded to the nearest pixel: 375 points at scale 1.5 are 562.5 and become 563. An
    // empty window gives a side of 0, which the canvas refuses with an error.
    SoftwareCanvas canvas(static_cast<int>(std::lround(size.width * scale)), static_cast<int>(std::lround(size.height * scale)));
    if (!canvas.isReady()) return canvas.error();
    canvas.draw(window, scale, fnd::clock().monotonic());
    return canvas.savePNG(file);
}

void installScreenshotRenderer(float scale)
{
    // The scale is copied into the callback, so each later screenshot uses it, whatever scale the
    // window is shown at.
    ui::setScreenshotRenderer([scale](const ui::Window& window, const std::filesystem::path& file) {
        return writeScreenshot(window, file, scale);
    });
}

} // namespace sdl
