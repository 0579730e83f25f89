/*
 * Finds the shell in two steps, delegate then its menu, giving null when either is absent.
 */
#include "game/GameShell.h"

#include "platform/ui/Application.h"

namespace game {

std::shared_ptr<GameShellProvider> appDelegate() { return ui::Application::shared().delegateAs<GameShellProvider>(); }

std::shared_ptr<GameShell> shell()
{
    const auto provider = appDelegate();
    return provider ? provider->gameShell() : nullptr;
}

} // namespace game
