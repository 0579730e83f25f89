#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace sdl {

// The system font: "sans-serif" regular and bold as fontconfig matches them, opened with
// SDL_ttf at pixel sizes on demand and kept open. Main thread only.
class FontLibrary {
public:
    static FontLibrary& shared();

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file fontconfig gives for the face, or none (logged once) when it gives none.
    const std::optional<std::filesystem::path>& fontFile(bool bold);
    // The face at `pixelSize` pixels to the em, or null when no font can be opened.
    TTF_Font* font(bool bold, int pixelSize);
    // Closes every open font.
    void clear();

private:
    struct Face {
        bool looked = false;
        std::optional<std::filesystem::path> file;
        int index = 0;
    };

    Face faces_[2];
    std::map<std::pair<bool, int>, TTF_Font*> open_;
    bool ttfStarted_ = false;
    bool openFailureLogged_ = false;
};

} // namespace sdl
