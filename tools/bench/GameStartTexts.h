#pragma once

#include <cstddef>

namespace bench {

// What the text textures hold after a game start drawn frame by frame.
struct TextFigures {
    bool ok = false;
    std::size_t textures = 0;
    std::size_t bytes = 0;
    std::size_t fontsOpen = 0;
    std::size_t fontOpens = 0; // during the run
    long frames = 0;
};

// Starts a game headless from the menu as a new player does (Play, the help's Play, the first
// theme) and draws every frame at 60 frames a second into one software canvas at `scale`, on
// through the page curl and the ready and go labels; answers what the canvas's text textures
// hold then. Needs the platform prepared for the device beforehand.
TextFigures textsAfterGameStart(float scale);

} // namespace bench
