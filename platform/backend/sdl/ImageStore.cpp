#include "platform/backend/sdl/ImageStore.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/foundation/Log.h"

namespace sdl {

namespace {
bool everyPixelOpaque(SDL_Surface* surface)
{
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
} // namespace

ImageStore& ImageStore::shared()
{
    static ImageStore store;
    return store;
}

ImageStore::~ImageStore() { clear(); }

const DecodedImage& ImageStore::image(std::string_view file)
{
    if (auto it = images_.find(file); it != images_.end()) return it->second;
    DecodedImage decoded;
    const std::string path(file);
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        decoded.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (decoded.surface) decoded.opaque = everyPixelOpaque(decoded.surface);
    else fnd::logf("Picture %s cannot be decoded, it is not drawn: %s", path.c_str(), IMG_GetError());
    return images_.emplace(path, decoded).first->second;
}

std::size_t ImageStore::decodedBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [file, image] : images_)
        if (image.surface) bytes += static_cast<std::size_t>(image.surface->pitch) * static_cast<std::size_t>(image.surface->h);
    return bytes;
}

void ImageStore::clear()
{
    for (auto& [file, image] : images_) SDL_FreeSurface(image.surface);
    images_.clear();
}

} // namespace sdl
