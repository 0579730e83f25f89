#include "game/GameShell.h"

#include "platform/ui/Application.h"

namespace game {

std::shared_ptr<GameShell> shell()
{
    const auto provider = ui::Application::shared().delegateAs<GameShellProvider>();
    return provider ? provider->gameShell() : nullptr;
}

} // namespace game
