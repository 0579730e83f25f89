#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ui {

class Window;

// Draws the window as it looks now into an image file (PNG). Answers none on success, or
// what went wrong. The SDL backend installs its software renderer here; without one nothing
// can take a screenshot.
using ScreenshotRenderer = std::function<std::optional<std::string>(const Window& window, const std::filesystem::path& file)>;

void setScreenshotRenderer(ScreenshotRenderer renderer);
// The installed renderer; empty when none is.
const ScreenshotRenderer& screenshotRenderer();

} // namespace ui
