#pragma once

#include <cstdint>
#include <string>

namespace screens {

// The screens the menu controller switches between. Any other value, like the id of a screen
// that already exists, takes the player back to the menu.
enum class ScreenId : std::int32_t {
    Menu = 0,
    Game = 1,
    Help = 2,
    Scores = 3,
    Awards = 4,
    Select = 5,
};

// The layout file of a screen on this device: the tall phone's own name where the screen has
// one ("-568h"), then "-iPad" on a tablet. Empty for the menu and any other id.
std::string screenLayoutName(ScreenId id);

} // namespace screens
