#include "platform/backend/sdl/ImageTextures.h"

#include <SDL.h>

#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/Resample.h"

namespace sdl {

namespace {

ImageTexture makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque)
{
    ImageTexture image;
    image.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!image.texture) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    image.width = surface->w;
    image.height = surface->h;
    image.opaque = opaque;
    return image;
}
} // namespace

ImageTextures::ImageTextures(SDL_Renderer* renderer, std::size_t pixelBudget) : renderer_(renderer), pixelBudget_(pixelBudget) {}

ImageTextures::~ImageTextures()
{
    for (auto& [file, e] : entries_) {
        if (e.native.texture) SDL_DestroyTexture(e.native.texture);
        for (auto& copy : e.copies) SDL_DestroyTexture(copy.image.texture);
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
        if (decoded.surface) e.native = makeTexture(renderer_, decoded.surface, decoded.opaque);
    }
    return e;
}

ImageTexture ImageTextures::native(std::string_view file) { return entry(file).native; }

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
    ImageTexture image = makeTexture(renderer_, resampled, e.native.opaque);
    SDL_FreeSurface(resampled);
    if (!image.texture) return e.native;
    resampledPixels_ += pixels;
    e.copies.push_back({image, frame_});
    return e.copies.back().image;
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
        SDL_DestroyTexture(copy.image.texture);
        oldestEntry->copies.erase(oldestEntry->copies.begin() + static_cast<std::ptrdiff_t>(oldestIndex));
    }
}

} // namespace sdl
