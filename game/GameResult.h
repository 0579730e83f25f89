#pragma once

#include <cstdint>

namespace game {

// What the player record takes from a finished game.
struct GameResult {
    std::int32_t score = 0;
    // The longest run of quick matches that ended during the games of this screen visit (a run
    // still going at the time-up is not counted).
    std::int32_t bestRun = 0;
    // The matches of this game.
    std::int32_t matches = 0;
};

} // namespace game
