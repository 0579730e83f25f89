#include "platform/backend/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/foundation/Log.h"

namespace sdl {

namespace {
constexpr std::size_t kMaxOpenFonts = 48;
constexpr int kMaxPixelSize = 512;
} // namespace

FontLibrary& FontLibrary::shared()
{
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary()
{
    clear();
    if (ttfStarted_) TTF_Quit();
}

const std::optional<std::filesystem::path>& FontLibrary::fontFile(bool bold)
{
    Face& face = faces_[bold ? 1 : 0];
    if (face.looked) return face.file;
    face.looked = true;
    if (!FcInit()) {
        fnd::log("Fontconfig cannot start; text is not drawn");
        return face.file;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        face.file = std::filesystem::path(reinterpret_cast<const char*>(file));
        int index = 0;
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
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    const auto& file = fontFile(bold);
    if (!file) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (!openFailureLogged_) fnd::logf("SDL_ttf cannot start: %s", TTF_GetError());
            openFailureLogged_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    if (open_.size() >= kMaxOpenFonts) clear();
    TTF_Font* font = TTF_OpenFontIndex(file->c_str(), pixelSize, faces_[bold ? 1 : 0].index);
    if (!font) {
        if (!openFailureLogged_) fnd::logf("Font %s cannot be opened: %s", file->c_str(), TTF_GetError());
        openFailureLogged_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.emplace(key, font);
    return font;
}

void FontLibrary::clear()
{
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

} // namespace sdl

