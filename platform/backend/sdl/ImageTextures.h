#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

// A picture as one renderer draws it.
struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// Textures of the pictures for one renderer: each picture at its own pixels, and resampled
// copies at the pixel sizes it is drawn at, so a still picture is copied pixel for pixel. The
// copies are kept up to a budget of pixels; the least recently used go first.
class ImageTextures {
public:
    explicit ImageTextures(SDL_Renderer* renderer, std::size_t pixelBudget = 24u << 20);
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // Marks the start of a frame (for the least-recently-used order).
    void beginFrame() { ++frame_; }
    // The picture of the file at its own size; an empty texture when it cannot be decoded.
    ImageTexture native(std::string_view file);
    // The picture resampled to exactly `width` x `height` pixels (the native one at its size).
    ImageTexture sized(std::string_view file, int width, int height);

    std::size_t resampledPixels() const { return resampledPixels_; }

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

    SDL_Renderer* renderer_;
    std::size_t pixelBudget_;
    std::size_t resampledPixels_ = 0;
    std::uint64_t frame_ = 0;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace sdl
