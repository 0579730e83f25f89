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

// A picture at one pixel size as one renderer draws it: a texture, or with `keepSurfaces` the
// surface direct blits copy from (run-length encoded when it has transparent pixels) and a
// texture only while draws that cannot blit (tinted, into a texture) ask for one.
struct ImageTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// The pictures of one renderer, each held once per pixel size it is drawn at: decoded from its
// file, resampled to the size when that differs, and its decoded pixels freed once the copy
// exists. Copies at other sizes than the file's own are kept up to a budget of pixels; the
// least recently used go first. Without `keepSurfaces` a copy is a texture alone; with it, a
// surface alone until a draw needs a texture, which goes again after a frame without such a
// draw.
class ImageTextures {
public:
    explicit ImageTextures(SDL_Renderer* renderer, bool keepSurfaces = false, std::size_t pixelBudget = 16u << 20);
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // Marks the start of a frame (for the least-recently-used order and the textures made on
    // request).
    void beginFrame();
    // The picture at its file's own size; empty when it cannot be decoded. `withTexture`: make
    // its texture if it has none.
    ImageTexture native(std::string_view file, bool withTexture = true);
    // The picture resampled to exactly `width` x `height` pixels (the native one at its size,
    // or when the copy would not fit the budget).
    ImageTexture sized(std::string_view file, int width, int height, bool withTexture = true);
    // The copy of the picture drawn last, else the native one: for a picture drawn scaled or
    // turned, so moving it makes no further copy.
    ImageTexture drawn(std::string_view file);
    // Whether the file has a copy held.
    bool holds(std::string_view file) const;

    std::size_t resampledPixels() const { return resampledPixels_; }
    // Bytes of pixels held: in textures (four a pixel) and in surfaces kept for direct blits
    // (counted at their decoded size).
    std::size_t textureBytes() const;
    std::size_t surfaceBytes() const;
    // Copies of pictures held, over every file.
    std::size_t copyCount() const;

private:
    struct Copy {
        ImageTexture image;
        std::uint64_t lastUsed = 0;
        std::uint64_t textureUsed = 0;
    };
    struct Entry {
        bool failed = false;
        int fileWidth = 0; // 0 until decoded
        int fileHeight = 0;
        std::vector<Copy> copies;
    };

    Entry& entry(std::string_view file);
    // Bytes of the copies held as textures (true) or as blit surfaces (false).
    std::size_t heldBytes(bool textures) const;
    // The copy at the size, made when missing (the file's size when 0); null when it cannot be.
    Copy* copyAt(std::string_view file, Entry& e, int width, int height);
    ImageTexture use(Copy& copy, bool withTexture);
    void evictTo(std::size_t budget);
    static bool isNative(const Entry& e, const Copy& copy);
    static void destroy(ImageTexture& image);

    SDL_Renderer* renderer_;
    bool keepSurfaces_;
    std::size_t pixelBudget_;
    std::size_t resampledPixels_ = 0;
    std::uint64_t frame_ = 1;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace sdl
