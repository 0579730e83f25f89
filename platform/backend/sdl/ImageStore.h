#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace sdl {

// A decoded picture: ARGB8888 pixels, and whether every pixel is opaque.
struct DecodedImage {
    SDL_Surface* surface = nullptr;
    bool opaque = false;
};

// Pictures decoded with SDL_image once per file, shared by every renderer. A file that cannot
// be decoded is logged once and stays empty. Main thread only.
class ImageStore {
public:
    static ImageStore& shared();

    ImageStore() = default;
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // The picture of the file (surface null when it cannot be decoded).
    const DecodedImage& image(std::string_view file);
    void clear();
    // Bytes of decoded pixels held.
    std::size_t decodedBytes() const;

private:
    std::map<std::string, DecodedImage, std::less<>> images_;
};

} // namespace sdl
