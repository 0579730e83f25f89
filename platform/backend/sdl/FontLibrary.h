#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace sdl {

// The system font: "sans-serif" regular and bold as fontconfig matches them, opened with
// SDL_ttf once per face and pixel size on demand. A bounded number stay open: opening one more
// closes the least recently used. Main thread only.
class FontLibrary {
public:
    static FontLibrary& shared();

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file fontconfig gives for the face, or none (logged once) when it gives none.
    const std::optional<std::filesystem::path>& fontFile(bool bold);
    static constexpr std::size_t kMaxOpenFonts = 12;

    // The face at `pixelSize` pixels to the em, or null when no font can be opened. Valid until
    // the next call.
    TTF_Font* font(bool bold, int pixelSize);
    // The face's line height at the size in pixels (0 without a font); kept once known, so
    // asking needs no open font.
    int lineSkip(bool bold, int pixelSize);
    // Closes every open font.
    void clear();

    // Fonts open now, and opened since the library started.
    std::size_t openCount() const { return open_.size(); }
    std::size_t opens() const { return opens_; }

private:
    struct Face {
        bool looked = false;
        std::optional<std::filesystem::path> file;
        int index = 0;
    };

    Face faces_[2];
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    void closeLeastRecentlyUsed();

    std::map<std::pair<bool, int>, OpenFont> open_;
    std::map<std::pair<bool, int>, int> lineSkips_;
    std::uint64_t uses_ = 0;
    std::size_t opens_ = 0;
    bool ttfStarted_ = false;
    bool openFailureLogged_ = false;
};

} // namespace sdl
