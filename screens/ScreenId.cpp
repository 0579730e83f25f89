/*
 * Picks a base layout name by screen, with a tall form for Game and Help alone, and lets
 * Util::getNibName finish it for the device.
 */
#include "screens/ScreenId.h"

#include "game/ShellServices.h"
#include "util/Util.h"

namespace screens {

// The screens ask the shell's switcher for each other by these numbers.
static_assert(static_cast<std::int32_t>(ScreenId::Menu) == game::ScreenSwitching::kMenuScreen);

std::string screenLayoutName(ScreenId id)
{
    const bool tall = Util::isIPhone5();
    std::string name;
    switch (id) {
    case ScreenId::Game: name = tall ? "MainViewController-568h" : "MainViewController"; break;
    case ScreenId::Help: name = tall ? "HelpViewController-568h" : "HelpViewController"; break;
    case ScreenId::Scores: name = "ScoresViewController"; break;
    case ScreenId::Awards: name = "AwardsViewController"; break;
    case ScreenId::Select: name = "SelectViewController"; break;
    case ScreenId::Menu: return {};
    }
    // An id outside the enumeration matches no case and ends here, before getNibName could build
    // on an empty name.
    if (name.empty()) return {};
    return Util::getNibName(name);
}

} // namespace screens
