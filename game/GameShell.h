#pragma once

#include <memory>

namespace game {

// What the game asks of the application's menu controller, the application delegate's rootVC,
// which owns the application sounds. The menu controller implements it; the game screen's
// further needs of the menu join it here. Main thread only.
class GameShell {
public:
    virtual ~GameShell() = default;

    // The hint sound of a clue; silent while the player has sound switched off.
    virtual void playHintSound() = 0;
};

// What the application delegate offers the game: its rootVC, as the game's shell.
class GameShellProvider {
public:
    virtual ~GameShellProvider() = default;

    virtual std::shared_ptr<GameShell> gameShell() const = 0;
};

// The shell of this run: the rootVC of the application's delegate when the delegate is a
// GameShellProvider, else null (before launch, or in a run without the menu). Asked afresh at
// every call; callers do nothing when it is null.
std::shared_ptr<GameShell> shell();

} // namespace game
