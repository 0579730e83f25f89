#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sdl {

// A picture as one renderer draws it, with a run-length encoded copy of its pixels for direct
// blits when the textures keep them.
struct ImageTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// Textures of the pictures for one renderer: each picture at its own pixels, and resampled
// copies at the pixel sizes it is drawn at, so a still picture is copied pixel for pixel. The
// copies are kept up to a budget of pixels; the least recently used go first. With
// `keepSurfaces` each also keeps its pixels as a run-length encoded surface.
class ImageTextures {
public:
    explicit ImageTextures(SDL_Renderer* renderer, bool keepSurfaces = false, std::size_t pixelBudget = 16u << 20);
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // Marks the start of a frame (for the least-recently-used order).
    void beginFrame() { ++frame_; }
    // The picture of the file at its own size; an empty texture when it cannot be decoded.
    ImageTexture native(std::string_view file);
    // The picture resampled to exactly `width` x `height` pixels (the native one at its size).
    ImageTexture sized(std::string_view file, int width, int height);

    // Whether the file has a texture held.
    bool holds(std::string_view file) const;

    std::size_t resampledPixels() const { return resampledPixels_; }
    // Bytes of pixels held: in textures (four a pixel) and in surfaces kept for direct blits.
    std::size_t textureBytes() const;
    std::size_t surfaceBytes() const;

private:
    struct Copy {
        ImageTexture image;
        std::uint64_t lastUsed = 0;
    };
    struct Entry {
        ImageTexture native;
        bool loaded = false;
        std::vector<Copy> copies;
    };

    Entry& entry(std::string_view file);
    void evictTo(std::size_t budget);
    // Takes the surface when it keeps surfaces (else the caller frees it).
    ImageTexture makeTexture(SDL_Surface* surface, bool opaque, bool owned);
    static void destroy(ImageTexture& image);

    SDL_Renderer* renderer_;
    bool keepSurfaces_;
    std::size_t pixelBudget_;
    std::size_t resampledPixels_ = 0;
    std::uint64_t frame_ = 0;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace sdl
