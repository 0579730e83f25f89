/*
 * Finds the system's regular and bold sans-serif files through fontconfig and opens them with
 * SDL_ttf when a size is first asked for. A request goes from the table of open fonts to the file
 * lookup, then to starting SDL_ttf, and closes older fonts to make room before opening a new one.
 * Line heights live in a separate table, so they outlast the fonts they were measured from.
 */
#include "platform/backend/sdl/FontLibrary.h"

#include <algorithm>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/foundation/Log.h"

namespace sdl {

namespace {
constexpr int kMaxPixelSize = 512;
} // namespace

FontLibrary& FontLibrary::shared()
{
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary()
{
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    clear();
    if (ttfStarted_) TTF_Quit();
}

const std::optional<std::filesystem::path>& FontLibrary::fontFile(bool bold)
{
    Face& face = faces_[bold ? 1 : 0];
    if (face.looked) return face.file;
    // Set before the search, so a failed search is remembered too and is neither repeated nor
    // logged again.
    face.looked = true;
    if (!FcInit()) {
        fnd::log("Fontconfig cannot start; text is not drawn");
        return face.file;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions on a pattern before matching: the first applies the
    // user's configuration, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to the match pattern, so it is copied into the path before that
        // pattern is destroyed below.
        face.file = std::filesystem::path(reinterpret_cast<const char*>(file));
        int index = 0;
        // One file may hold several faces; the index picks the matched one when the font is
        // opened.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    } else {
        fnd::logf("No %s sans-serif font found through fontconfig; text is not drawn", bold ? "bold" : "regular");
    }
    if (match) FcPatternDestroy(match);
    return face.file;
}

TTF_Font* FontLibrary::font(bool bold, int pixelSize)
{
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) {
        // The counter rises with each use, so the smallest lastUsed marks the font to close first.
        it->second.lastUsed = ++uses_;
        return it->second.font;
    }

    const auto& file = fontFile(bold);
    if (!file) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            // Start and open failures share one flag, so whichever comes first is logged and later
            // ones stay quiet.
            if (!openFailureLogged_) fnd::logf("SDL_ttf cannot start: %s", TTF_GetError());
            openFailureLogged_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    while (open_.size() >= kMaxOpenFonts) closeLeastRecentlyUsed();
    // Room was made first, so the table does not exceed kMaxOpenFonts and the new font cannot be
    // the one closed.
    TTF_Font* font = TTF_OpenFontIndex(file->c_str(), pixelSize, faces_[bold ? 1 : 0].index);
    if (!font) {
        if (!openFailureLogged_) fnd::logf("Font %s cannot be opened: %s", file->c_str(), TTF_GetError());
        openFailureLogged_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    ++opens_;
    open_.emplace(key, OpenFont{font, ++uses_});
    return font;
}

int FontLibrary::lineSkip(bool bold, int pixelSize)
{
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = lineSkips_.find(key); it != lineSkips_.end()) return it->second;
    TTF_Font* face = font(bold, pixelSize);
    // A missing font answers 0 without storing it, so a later call tries again.
    if (!face) return 0;
    const int skip = TTF_FontLineSkip(face);
    lineSkips_.emplace(key, skip);
    return skip;
}

void FontLibrary::closeLeastRecentlyUsed()
{
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest == open_.end()) return;
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
}

void FontLibrary::clear()
{
    for (auto& [key, open] : open_) TTF_CloseFont(open.font);
    open_.clear();
}

} // namespace sdl

