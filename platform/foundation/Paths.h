#pragma once

#include <filesystem>

namespace fnd {

// The data folder: `--data-dir` when given, else $XDG_DATA_HOME/tavro-lite (or
// ~/.local/share/tavro-lite). Created on first use.
const std::filesystem::path& dataDirectory();
void setDataDirectory(std::filesystem::path dir);

// The user's config folder: $XDG_CONFIG_HOME/tavro-lite (or ~/.config/tavro-lite).
std::filesystem::path configDirectory();

} // namespace fnd
