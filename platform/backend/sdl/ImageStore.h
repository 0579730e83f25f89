#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace sdl {

class ImageStore;

// Frees a decoded surface and takes its bytes off the store's count.
struct DecodedSurfaceDeleter {
    ImageStore* store = nullptr;
    std::size_t bytes = 0;
    void operator()(SDL_Surface* surface) const;
};
using DecodedSurface = std::unique_ptr<SDL_Surface, DecodedSurfaceDeleter>;

// A decoded picture: ARGB8888 pixels, and whether every pixel is opaque.
struct DecodedImage {
    DecodedSurface surface;
    bool opaque = false;
};

// Decodes picture files with SDL_image for every renderer. It keeps no pixels: the caller
// holds them only until it has made what it draws from them. A file that cannot be decoded is
// logged once and decodes to nothing. Main thread only.
class ImageStore {
public:
    static ImageStore& shared();

    ImageStore() = default;
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // The picture of the file (surface null when it cannot be decoded).
    DecodedImage decode(std::string_view file);
    // Takes the pixels from the decoded picture: the caller frees them; they are no longer
    // counted as decoded.
    SDL_Surface* take(DecodedImage& decoded);
    // Forgets which files could not be decoded (they are logged again).
    void clear() { failed_.clear(); }
    // Bytes of decoded pixels alive (handed out and not yet freed).
    std::size_t decodedBytes() const { return decodedBytes_; }
    // Files decoded so far.
    std::size_t decodeCount() const { return decodeCount_; }

private:
    friend struct DecodedSurfaceDeleter;
    std::set<std::string, std::less<>> failed_;
    std::size_t decodedBytes_ = 0;
    std::size_t decodeCount_ = 0;
};

} // namespace sdl
