#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sdl {

// How a label's text is set: the face, the size in pixels, the width its lines must fit in
// pixels, the most lines (0: no limit), the alignment of the lines (0 left, 1 centre, 2 right)
// and the colour (0xAARRGGBB).
struct TextStyle {
    bool bold = false;
    int pixelSize = 17;
    int maxWidth = 0;
    int maxLines = 1;
    int alignment = 0;
    std::uint32_t color = 0xFFFFFFFF;
    friend auto operator<=>(const TextStyle&, const TextStyle&) = default;
};

// A text drawn in its colour on transparent pixels, the lines aligned in it; with a copy of the
// pixels for direct blits when the textures keep them.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
};

// Text textures for one renderer, made with SDL_ttf at the pixel size they are shown at, so text
// is sharp at every scale; kept while used, the least recently used dropped past a count.
// With `keepSurfaces` each also keeps its pixels as a run-length encoded surface.
class TextTextures {
public:
    explicit TextTextures(SDL_Renderer* renderer, bool keepSurfaces = false, std::size_t capacity = 384);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    void beginFrame() { ++frame_; }
    // The text set in the style; an empty texture for an empty text or when no font opens.
    TextTexture text(std::string_view text, const TextStyle& style);
    // Line height of the face at the size, in pixels (0 without a font).
    static int lineHeight(bool bold, int pixelSize);

    std::size_t size() const { return entries_.size(); }

private:
    struct Key {
        std::string text;
        TextStyle style;
    };
    struct KeyLess {
        using is_transparent = void;
        // Style first, then the text; owned and viewed texts compare as views.
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return std::tuple<const TextStyle&, std::string_view>(a.style, a.text) <
                   std::tuple<const TextStyle&, std::string_view>(b.style, b.text);
        }
    };
    struct KeyView {
        std::string_view text;
        TextStyle style;
    };
    struct Entry {
        TextTexture image;
        std::uint64_t lastUsed = 0;
    };

    TextTexture render(std::string_view text, const TextStyle& style);
    void evictOldest();

    void destroy(TextTexture& image);

    SDL_Renderer* renderer_;
    bool keepSurfaces_;
    std::size_t capacity_;
    std::uint64_t frame_ = 0;
    std::map<Key, Entry, KeyLess> entries_;
};

} // namespace sdl
