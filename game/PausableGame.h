#pragma once

namespace game {

// What the menu controller asks of the game screen while the player enters and leaves an ad.
// What pausing and resuming do in each state of the game is the game screen's decision.
class PausableGame {
public:
    virtual ~PausableGame() = default;
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
};

} // namespace game
