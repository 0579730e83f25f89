/*
 * Caches pictures per file at the pixel sizes they are drawn in, either as textures or, when
 * surfaces are kept, as surfaces with textures made on demand. A request looks for a copy of the
 * wanted size, and failing that decodes the file and resamples it if needed. Copies at the file's
 * own size stay until the cache is destroyed, while resampled ones share a pixel budget and give
 * way by last use. The frame counter advanced by beginFrame() dates these uses, so it should be
 * called once before a frame's draws.
 */
#include "platform/backend/sdl/ImageTextures.h"

#include <SDL.h>

#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/Resample.h"

namespace sdl {

namespace {
std::size_t pixelsOf(const ImageTexture& image)
{
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

SDL_Texture* textureFrom(SDL_Renderer* renderer, SDL_Surface* surface)
{
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    // Blending honours the picture's alpha, and linear filtering smooths copies drawn at another
    // size.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}
} // namespace

ImageTextures::ImageTextures(SDL_Renderer* renderer, bool keepSurfaces, std::size_t pixelBudget)
    : renderer_(renderer), keepSurfaces_(keepSurfaces), pixelBudget_(pixelBudget)
{
}

ImageTextures::~ImageTextures()
{
    for (auto& [file, e] : entries_)
        for (auto& copy : e.copies) destroy(copy.image);
}

void ImageTextures::destroy(ImageTexture& image)
{
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.surface) SDL_FreeSurface(image.surface);
    // Resetting clears the pointers, so destroying the same image again does nothing; the width
    // and height are lost too.
    image = {};
}

bool ImageTextures::isNative(const Entry& e, const Copy& copy)
{
    return copy.image.width == e.fileWidth && copy.image.height == e.fileHeight;
}

void ImageTextures::beginFrame()
{
    ++frame_;
    if (!keepSurfaces_) return;
    // A texture made for draws that could not blit goes once a whole frame passed without one.
    for (auto& [file, e] : entries_) {
        for (auto& copy : e.copies) {
            // A texture used in frame 5 survives the start of frame 6 (6 < 6 is false) and goes at
            // the start of frame 7 (6 < 7). The surface remains, so use() can make the texture
            // again.
            if (copy.image.texture && copy.textureUsed + 1 < frame_) {
                SDL_DestroyTexture(copy.image.texture);
                copy.image.texture = nullptr;
            }
        }
    }
}

ImageTextures::Entry& ImageTextures::entry(std::string_view file)
{
    auto it = entries_.find(file);
    if (it == entries_.end()) it = entries_.emplace(std::string(file), Entry{}).first;
    return it->second;
}

// Finds or makes the copy of the given size; a width of 0 asks for the file's own size. Null means
// the file cannot be decoded, the size exceeds the budget, or the pixels could not be made. Making
// a copy may evict others, so the result should be used before the next request.
ImageTextures::Copy* ImageTextures::copyAt(std::string_view file, Entry& e, int width, int height)
{
    // A file that failed once is not tried again through this entry.
    if (e.failed) return nullptr;
    // After the first decode the file's size is known, so a request for it can be met from the
    // copies without decoding again.
    if (e.fileWidth > 0 && width == 0) {
        width = e.fileWidth;
        height = e.fileHeight;
    }
    for (auto& copy : e.copies)
        if (copy.image.width == width && copy.image.height == height) return &copy;

    DecodedImage decoded = ImageStore::shared().decode(file);
    if (!decoded.surface) {
        e.failed = true;
        return nullptr;
    }
    e.fileWidth = decoded.surface->w;
    e.fileHeight = decoded.surface->h;
    if (width == 0) {
        width = e.fileWidth;
        height = e.fileHeight;
        for (auto& copy : e.copies)
            if (copy.image.width == width && copy.image.height == height) return &copy;
    }
    const bool native = width == e.fileWidth && height == e.fileHeight;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!native) {
        // This check also keeps the unsigned subtraction below from wrapping around.
        if (pixels > pixelBudget_) return nullptr; // larger than the whole budget
        // Room is made before the copy is added, so the total stays within the budget. With a
        // budget of 1000000 pixels, a 300 by 200 copy needs 60000, so older copies go until at
        // most 940000 remain.
        evictTo(pixelBudget_ - pixels);
    }
    // The copy's own pixels: the decoded ones at the file's size, else resampled from them.
    SDL_Surface* pixelsAtSize = native ? decoded.surface.get() : resampleSurface(decoded.surface.get(), width, height);
    if (!pixelsAtSize) return nullptr;
    ImageTexture image;
    image.width = width;
    image.height = height;
    image.opaque = decoded.opaque;
    if (keepSurfaces_) {
        // take() moves ownership out of the decoded picture, which would otherwise free the
        // surface the copy now holds.
        image.surface = native ? ImageStore::shared().take(decoded) : pixelsAtSize;
        if (!image.surface) return nullptr;
        // Run-length encoding skips transparent pixels and copies opaque runs whole, and
        // frees the plain pixels once encoded. Opaque pictures are copied row by row and stay
        // plain.
        if (!image.opaque) {
            SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(image.surface, 1);
        }
    } else {
        image.texture = textureFrom(renderer_, pixelsAtSize);
        // The texture has its own copy of the pixels. Only the resampled surface is freed by hand,
        // as the decoded one frees itself.
        if (!native) SDL_FreeSurface(pixelsAtSize);
        if (!image.texture) return nullptr;
    }
    decoded.surface.reset(); // the copy holds the pixels now
    // Counted once the copy has succeeded, so the early returns above leave the total unchanged.
    if (!native) resampledPixels_ += pixels;
    e.copies.push_back({image, frame_, 0});
    return &e.copies.back();
}

// Dates the copy for eviction and returns its handles, which the cache still owns. With surfaces
// kept, asking for a texture makes it if absent and dates it separately, so beginFrame() can drop
// it alone; without them the texture already exists.
ImageTexture ImageTextures::use(Copy& copy, bool withTexture)
{
    copy.lastUsed = frame_;
    if (withTexture && keepSurfaces_) {
        if (!copy.image.texture && copy.image.surface) copy.image.texture = textureFrom(renderer_, copy.image.surface);
        copy.textureUsed = frame_;
    }
    return copy.image;
}

ImageTexture ImageTextures::native(std::string_view file, bool withTexture)
{
    Entry& e = entry(file);
    Copy* copy = copyAt(file, e, 0, 0);
    return copy ? use(*copy, withTexture) : ImageTexture{};
}

ImageTexture ImageTextures::sized(std::string_view file, int width, int height, bool withTexture)
{
    if (width <= 0 || height <= 0) return {};
    Entry& e = entry(file);
    if (Copy* copy = copyAt(file, e, width, height)) return use(*copy, withTexture);
    // Reached when the size is over budget or could not be made. For an undecodable file this
    // gives an empty image as well, since the entry is already marked failed.
    return native(file, withTexture); // drawn scaled instead
}

// Prefers the copy used last, whatever its size, so a picture already in the cache needs no
// decoding or resampling; the caller scales it. Between copies of the same frame the first one
// found wins.
ImageTexture ImageTextures::drawn(std::string_view file)
{
    Entry& e = entry(file);
    Copy* latest = nullptr;
    for (auto& copy : e.copies)
        if (!latest || copy.lastUsed > latest->lastUsed) latest = &copy;
    if (latest) return use(*latest, true);
    return native(file, true);
}

bool ImageTextures::holds(std::string_view file) const
{
    const auto it = entries_.find(file);
    // An entry is created on any request, even one that fails, so its presence alone does not mean
    // that pixels are held.
    return it != entries_.end() && !it->second.copies.empty();
}

std::size_t ImageTextures::heldBytes(bool textures) const
{
    std::size_t bytes = 0;
    for (const auto& [file, e] : entries_)
        for (const auto& copy : e.copies)
            if (textures ? copy.image.texture != nullptr : copy.image.surface != nullptr) bytes += pixelsOf(copy.image) * 4;
    return bytes;
}

std::size_t ImageTextures::textureBytes() const { return heldBytes(true); }

std::size_t ImageTextures::surfaceBytes() const { return heldBytes(false); }

std::size_t ImageTextures::copyCount() const
{
    std::size_t count = 0;
    for (const auto& [file, e] : entries_) count += e.copies.size();
    return count;
}

// Removes resampled copies, the least recently used first across all files, until their total
// fits. Each round scans the whole cache for one victim.
void ImageTextures::evictTo(std::size_t budget)
{
    while (resampledPixels_ > budget) {
        Entry* oldestEntry = nullptr;
        std::size_t oldestIndex = 0;
        for (auto& [file, e] : entries_) {
            for (std::size_t i = 0; i < e.copies.size(); ++i) {
                // File-size copies are not part of resampledPixels_, so removing them would not
                // bring the total down.
                if (isNative(e, e.copies[i])) continue; // kept, as the file's own size
                if (!oldestEntry || e.copies[i].lastUsed < oldestEntry->copies[oldestIndex].lastUsed) {
                    oldestEntry = &e;
                    oldestIndex = i;
                }
            }
        }
        if (!oldestEntry) return;
        Copy& copy = oldestEntry->copies[oldestIndex];
        // Subtracted before destroy(), which resets the width and height this count is taken from.
        resampledPixels_ -= pixelsOf(copy.image);
        destroy(copy.image);
        oldestEntry->copies.erase(oldestEntry->copies.begin() + static_cast<std::ptrdiff_t>(oldestIndex));
    }
}

} // namespace sdl
