#include "platform/backend/sdl/ImageTextures.h"

#include <SDL.h>

#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/Resample.h"

namespace sdl {

ImageTexture ImageTextures::makeTexture(SDL_Surface* surface, bool opaque, bool owned)
{
    ImageTexture image;
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!image.texture) {
        if (owned) SDL_FreeSurface(surface);
        return {};
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    image.width = surface->w;
    image.height = surface->h;
    image.opaque = opaque;
    if (keepSurfaces_) {
        // Run-length encoding skips transparent pixels and copies opaque runs whole; SDL's own
        // textures cannot have it with alpha.
        image.surface = owned ? surface : SDL_DuplicateSurface(surface);
        // Opaque ones are copied row by row and stay plain.
        if (image.surface && !opaque) {
            SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(image.surface, 1);
        }
    } else if (owned) {
        SDL_FreeSurface(surface);
    }
    return image;
}

void ImageTextures::destroy(ImageTexture& image)
{
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.surface) SDL_FreeSurface(image.surface);
    image = {};
}

ImageTextures::ImageTextures(SDL_Renderer* renderer, bool keepSurfaces, std::size_t pixelBudget)
    : renderer_(renderer), keepSurfaces_(keepSurfaces), pixelBudget_(pixelBudget)
{
}

ImageTextures::~ImageTextures()
{
    for (auto& [file, e] : entries_) {
        destroy(e.native);
        for (auto& copy : e.copies) destroy(copy.image);
    }
}

ImageTextures::Entry& ImageTextures::entry(std::string_view file)
{
    auto it = entries_.find(file);
    if (it == entries_.end()) it = entries_.emplace(std::string(file), Entry{}).first;
    Entry& e = it->second;
    if (!e.loaded) {
        e.loaded = true;
        const DecodedImage& decoded = ImageStore::shared().image(file);
        if (decoded.surface) e.native = makeTexture(decoded.surface, decoded.opaque, false);
    }
    return e;
}

ImageTexture ImageTextures::native(std::string_view file) { return entry(file).native; }

bool ImageTextures::holds(std::string_view file) const
{
    const auto it = entries_.find(file);
    return it != entries_.end() && it->second.native.texture;
}

ImageTexture ImageTextures::sized(std::string_view file, int width, int height)
{
    Entry& e = entry(file);
    if (!e.native.texture || width <= 0 || height <= 0) return {};
    if (width == e.native.width && height == e.native.height) return e.native;
    for (auto& copy : e.copies) {
        if (copy.image.width == width && copy.image.height == height) {
            copy.lastUsed = frame_;
            return copy.image;
        }
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels > pixelBudget_) return e.native; // larger than the whole budget: drawn scaled instead
    evictTo(pixelBudget_ - pixels);
    SDL_Surface* resampled = resampleSurface(ImageStore::shared().image(file).surface, width, height);
    if (!resampled) return e.native;
    const ImageTexture image = makeTexture(resampled, e.native.opaque, true);
    if (!image.texture) return e.native;
    resampledPixels_ += pixels;
    e.copies.push_back({image, frame_});
    return e.copies.back().image;
}

namespace {
std::size_t textureBytesOf(const ImageTexture& image)
{
    return image.texture ? static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4 : 0;
}
std::size_t surfaceBytesOf(const ImageTexture& image)
{
    return image.surface ? static_cast<std::size_t>(image.surface->pitch) * static_cast<std::size_t>(image.surface->h) : 0;
}
} // namespace

std::size_t ImageTextures::textureBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [file, e] : entries_) {
        bytes += textureBytesOf(e.native);
        for (const auto& copy : e.copies) bytes += textureBytesOf(copy.image);
    }
    return bytes;
}

std::size_t ImageTextures::surfaceBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [file, e] : entries_) {
        bytes += surfaceBytesOf(e.native);
        for (const auto& copy : e.copies) bytes += surfaceBytesOf(copy.image);
    }
    return bytes;
}

void ImageTextures::evictTo(std::size_t budget)
{
    while (resampledPixels_ > budget) {
        Entry* oldestEntry = nullptr;
        std::size_t oldestIndex = 0;
        for (auto& [file, e] : entries_) {
            for (std::size_t i = 0; i < e.copies.size(); ++i) {
                if (!oldestEntry || e.copies[i].lastUsed < oldestEntry->copies[oldestIndex].lastUsed) {
                    oldestEntry = &e;
                    oldestIndex = i;
                }
            }
        }
        if (!oldestEntry) return;
        Copy& copy = oldestEntry->copies[oldestIndex];
        resampledPixels_ -= static_cast<std::size_t>(copy.image.width) * static_cast<std::size_t>(copy.image.height);
        destroy(copy.image);
        oldestEntry->copies.erase(oldestEntry->copies.begin() + static_cast<std::ptrdiff_t>(oldestIndex));
    }
}

} // namespace sdl
