#pragma once

#include <cstddef>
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
// is sharp at every scale. They are kept while used and bounded by bytes: past the budget the
// least recently drawn go, but never one drawn in this frame or the one before (a texture
// handed out stays valid through the next frame, and a screen whose texts alone pass the
// budget keeps them rather than setting them anew each frame). With `keepSurfaces` each also
// keeps its pixels as a run-length encoded surface, counted in the bytes too.
class TextTextures {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{8} << 20;

    explicit TextTextures(SDL_Renderer* renderer, bool keepSurfaces = false, std::size_t byteBudget = kDefaultBudget);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    void beginFrame() { ++frame_; }
    // The frame shows the screen with the key (what the window's top views are). When it is not
    // the last frame's, the texts this frame leaves undrawn go at its end.
    void showScreen(std::size_t key);
    void endFrame();

    // The text set in the style; an empty texture for an empty text or when no font opens.
    TextTexture text(std::string_view text, const TextStyle& style);
    // Line height of the face at the size, in pixels (0 without a font).
    static int lineHeight(bool bold, int pixelSize);

    std::size_t size() const { return entries_.size(); }
    // Pixel bytes held: each texture's and each kept surface's.
    std::size_t bytes() const { return bytes_; }
    std::size_t byteBudget() const { return budget_; }
    // Texts set so far (each a miss of the cache).
    std::size_t rendered() const { return rendered_; }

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
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };

    TextTexture render(std::string_view text, const TextStyle& style);
    // Drops the least recently drawn entries, none of this frame or the last, until `incoming`
    // more bytes fit.
    void makeRoom(std::size_t incoming);
    void dropUndrawn();
    void destroy(TextTexture& image);

    SDL_Renderer* renderer_;
    bool keepSurfaces_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t rendered_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t screen_ = 0;
    bool screenChanged_ = false;
    std::map<Key, Entry, KeyLess> entries_;
};

} // namespace sdl
