#pragma once

namespace game {

// What every screen that the menu brings in with a page curl is told once the curl has ended:
// the screen is in view and may start (the game screen starts a new game, the others enable
// their buttons).
class IVCCallback {
public:
    virtual ~IVCCallback() = default;
    virtual void activateTouch() = 0;
};

} // namespace game
