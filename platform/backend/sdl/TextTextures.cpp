/*
 * Caches rendered texts by style and content. A miss in text() goes through render, which breaks
 * the lines, draws each with SDL_ttf and merges them into one block for the texture; makeRoom then
 * evicts old entries before the new one is stored. The frame counter stamps each use, so
 * beginFrame must come before the texts of a frame and endFrame after them. The cache owns the
 * textures and surfaces, and callers get plain copies of the handles.
 */
#include "platform/backend/sdl/TextTextures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/TextLayout.h"

namespace sdl {

namespace {
// A block wider or taller than this is not made, and the text gets an empty texture.
constexpr int kMaxTextureSide = 4096;

// Adds a line's glyph coverage, times the colour's alpha, to the block at (x, y). The block
// keeps the text's colour; only its alpha grows, so where lines touch nothing darkens.
void addCoverage(SDL_Surface* line, SDL_Surface* block, int x, int y, std::uint32_t argb)
{
    SDL_Surface* source = line->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? line
                              : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return;
    for (int row = 0; row < source->h; ++row) {
        const int by = y + row;
        if (by < 0 || by >= block->h) continue;
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) + row * source->pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(block->pixels) + by * block->pitch);
        for (int col = 0; col < source->w; ++col) {
            const int bx = x + col;
            if (bx < 0 || bx >= block->w) continue;
            // Coverage 128 in a colour of alpha 128 gives 128 * 128 / 255 = 64.
            const std::uint32_t sa = (in[col] >> 24) * (argb >> 24) / 255;
            const std::uint32_t da = out[bx] >> 24;
            // Alpha of one layer over another: 64 over 128 gives 64 + 128 * 191 / 255 = 159, so it
            // never passes 255.
            const std::uint32_t a = sa + da * (255 - sa) / 255;
            out[bx] = (a << 24) | (argb & 0xFFFFFFu);
        }
    }
    if (source != line) SDL_FreeSurface(source);
}

std::size_t pixelBytes(const TextTexture& image)
{
    const std::size_t one = std::size_t{4} * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // A kept surface counts as much as its texture, though run-length encoding may change its real
    // size: 100 x 20 pixels count as 8000 bytes, or 16000 with the surface.
    return image.surface ? 2 * one : one;
}
} // namespace

TextTextures::TextTextures(SDL_Renderer* renderer, bool keepSurfaces, std::size_t byteBudget)
    : renderer_(renderer), keepSurfaces_(keepSurfaces), budget_(byteBudget)
{
}

TextTextures::~TextTextures()
{
    // The renderer must still exist here, since SDL destroys a renderer's textures together with
    // it.
    for (auto& [key, entry] : entries_) destroy(entry.image);
}

void TextTextures::destroy(TextTexture& image)
{
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.surface) SDL_FreeSurface(image.surface);
    image = {};
}

int TextTextures::lineHeight(bool bold, int pixelSize)
{
    return FontLibrary::shared().lineSkip(bold, pixelSize);
}

void TextTextures::showScreen(std::size_t key)
{
    // Stays set until endFrame, even if a later call in the same frame repeats the key.
    if (key != screen_) screenChanged_ = true;
    screen_ = key;
}

void TextTextures::endFrame()
{
    if (!screenChanged_) return;
    screenChanged_ = false;
    dropUndrawn();
}

TextTexture TextTextures::text(std::string_view text, const TextStyle& style)
{
    if (text.empty()) return {};
    // The lookup compares views, so a hit copies no text.
    if (auto it = entries_.find(KeyView{text, style}); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    TextTexture image = render(text, style);
    ++rendered_;
    const std::size_t size = pixelBytes(image);
    // Room is made before the entry goes in, so the new text is never a candidate itself. An empty
    // image is stored too, at 0 bytes.
    makeRoom(size);
    entries_.emplace(Key{std::string(text), style}, Entry{image, size, frame_});
    bytes_ += size;
    return image;
}

void TextTextures::makeRoom(std::size_t incoming)
{
    while (bytes_ + incoming > budget_) {
        auto oldest = entries_.end();
        // In frame 10 only entries last used in frame 8 or earlier may go. Adding to lastUsed
        // rather than subtracting from the unsigned frame_ avoids wrapping at frame 0.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed + 1 < frame_ && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end()) return; // all drawn in this frame or the last: kept
        bytes_ -= oldest->second.bytes;
        destroy(oldest->second.image);
        entries_.erase(oldest);
    }
}

void TextTextures::dropUndrawn()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Stricter than makeRoom: a text drawn in the last frame but not in this one goes too.
        if (it->second.lastUsed < frame_) {
            bytes_ -= it->second.bytes;
            destroy(it->second.image);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TextTexture TextTextures::render(std::string_view text, const TextStyle& style)
{
    TTF_Font* font = FontLibrary::shared().font(style.bold, style.pixelSize);
    if (!font) return {};
    const MeasureText measure = [font](std::string_view piece) {
        int width = 0;
        // SDL_ttf needs a terminated string, which a view does not promise.
        const std::string line(piece);
        if (TTF_SizeUTF8(font, line.c_str(), &width, nullptr) != 0) return 0;
        return width;
    };
    const auto lines = breakLines(text, std::max(1, style.maxWidth), style.maxLines, measure);
    if (lines.empty()) return {};

    const SDL_Color white{255, 255, 255, 255};
    const std::uint32_t rgb = style.color & 0xFFFFFFu;
    if ((style.color >> 24) == 0) return {};
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const auto& line : lines) {
        // White leaves the glyph's coverage in the alpha channel; addCoverage puts the colour in.
        // A blank line keeps a null entry, so the lines after it stay at their height.
        SDL_Surface* surface = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
        rendered.push_back(surface);
        if (surface) width = std::max(width, surface->w);
    }
    const int skip = TTF_FontLineSkip(font);
    // The last line takes the full font height, not the skip: 3 lines with skip 20 and height 22
    // need 2 * 20 + 22 = 62.
    const int height = std::max(TTF_FontHeight(font), skip * (static_cast<int>(lines.size()) - 1) + TTF_FontHeight(font));
    TextTexture image;
    if (width > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide) {
        if (SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FillRect(block, nullptr, rgb); // transparent in the text's colour: no dark fringe when scaled
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* line = rendered[i];
                if (!line) continue;
                // Lines are aligned within the widest line, not within maxWidth; the caller places
                // the block.
                int x = 0;
                if (style.alignment == 1) x = (width - line->w) / 2;
                else if (style.alignment == 2) x = width - line->w;
                addCoverage(line, block, x, static_cast<int>(i) * skip, style.color);
            }
            image.texture = SDL_CreateTextureFromSurface(renderer_, block);
            if (image.texture) {
                SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
                image.width = width;
                image.height = height;
            }
            // The block either passes to the image, to be freed by destroy, or is freed here.
            if (image.texture && keepSurfaces_) {
                SDL_SetSurfaceBlendMode(block, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceRLE(block, 1);
                image.surface = block;
            } else {
                SDL_FreeSurface(block);
            }
        }
    }
    // Null entries of blank lines are fine here, as SDL_FreeSurface ignores null.
    for (SDL_Surface* surface : rendered) SDL_FreeSurface(surface);
    return image;
}

} // namespace sdl
