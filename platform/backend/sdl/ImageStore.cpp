/*
 * Turns picture files into ARGB surfaces and keeps a running count of the bytes handed out. Those
 * bytes come off the count either when the owning pointer frees the surface or when take() passes
 * it on as a raw pointer. Paths that failed are remembered, which spares further attempts until
 * clear().
 */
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
        // Rows are found by pitch, since a row may be padded beyond its width; alpha is the top
        // byte of an ARGB8888 pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
} // namespace

void DecodedSurfaceDeleter::operator()(SDL_Surface* surface) const
{
    if (store) store->decodedBytes_ -= bytes;
    SDL_FreeSurface(surface);
}

ImageStore& ImageStore::shared()
{
    static ImageStore store;
    return store;
}

DecodedImage ImageStore::decode(std::string_view file)
{
    DecodedImage decoded;
    if (failed_.find(file) != failed_.end()) return decoded;
    const std::string path(file);
    SDL_Surface* converted = nullptr;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!converted) {
        fnd::logf("Picture %s cannot be decoded, it is not drawn: %s", path.c_str(), IMG_GetError());
        failed_.insert(path);
        return decoded;
    }
    ++decodeCount_;
    const std::size_t bytes = static_cast<std::size_t>(converted->pitch) * static_cast<std::size_t>(converted->h);
    decodedBytes_ += bytes;
    // The deleter carries the byte count, so exactly what was added here is subtracted later.
    decoded.surface = DecodedSurface(converted, DecodedSurfaceDeleter{this, bytes});
    decoded.opaque = everyPixelOpaque(converted);
    return decoded;
}

SDL_Surface* ImageStore::take(DecodedImage& decoded)
{
    if (!decoded.surface) return nullptr;
    // release() does not run the deleter, so the bytes are taken off here.
    decodedBytes_ -= decoded.surface.get_deleter().bytes;
    return decoded.surface.release();
}

} // namespace sdl
