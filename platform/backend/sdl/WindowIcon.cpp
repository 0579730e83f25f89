/*
 * Decodes a picture file with SDL_image and hands it to a window as its icon; the bundle variant
 * only looks up the path and passes it on, so a missing resource is logged in one place.
 */
#include "platform/backend/sdl/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace sdl {

bool setWindowIcon(SDL_Window* window, const std::optional<std::filesystem::path>& file)
{
    // Without a window nothing is decoded and nothing is logged.
    if (!window) return false;
    if (!file) {
        fnd::logf("Window icon %s.png not found, the window has none", kWindowIconResource);
        return false;
    }
    SDL_Surface* icon = IMG_Load(file->c_str());
    if (!icon) {
        fnd::logf("Window icon %s cannot be decoded, the window has none: %s", file->c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon); // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

bool setWindowIconFromBundle(SDL_Window* window)
{
    return setWindowIcon(window, fnd::Bundle::main().pathForResource(kWindowIconResource, "png"));
}

} // namespace sdl
