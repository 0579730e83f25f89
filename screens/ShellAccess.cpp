#include "screens/ShellAccess.h"

#include "platform/ui/Application.h"

namespace screens {

std::shared_ptr<RootViewController> sharedRootVC()
{
    const auto provider = ui::Application::shared().delegateAs<RootViewControllerProvider>();
    return provider ? provider->rootViewController() : nullptr;
}

std::shared_ptr<kit::AppFinder> sharedAppFinder()
{
    const auto provider = ui::Application::shared().delegateAs<AppFinderProvider>();
    return provider ? provider->appFinder() : nullptr;
}

} // namespace screens
