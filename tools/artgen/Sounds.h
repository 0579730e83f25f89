#pragma once

#include <filesystem>

namespace artgen {

// Synthesizes the game's five sounds into the folder: "button_click.caf", "hint.caf",
// "correct.wav", "wrong.wav" and "timesup.wav".
void makeSounds(const std::filesystem::path& folder);

} // namespace artgen
