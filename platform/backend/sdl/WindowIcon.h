#pragma once

#include <filesystem>
#include <optional>

struct SDL_Window;

namespace sdl {

// The application icon's resource name: the generated 64-pixel picture, which window
// managers scale down well for title bars and task switchers.
inline constexpr const char* kWindowIconResource = "icon-64";

// Gives the window the picture in `file` as its icon. A missing or undecodable file logs one
// line and leaves the window as it is. Returns whether the icon was set.
bool setWindowIcon(SDL_Window* window, const std::optional<std::filesystem::path>& file);

// The same with the application icon from the main bundle.
bool setWindowIconFromBundle(SDL_Window* window);

} // namespace sdl
