/*
 * Asks the application's delegate for the matching provider interface and passes on its answer; a
 * delegate without that interface yields null or 0, so callers need no check of the delegate
 * itself.
 */
#include "screens/ShellAccess.h"

#include "platform/ui/Application.h"

namespace screens {

std::shared_ptr<RootViewController> sharedRootVC()
{
    const auto provider = ui::Application::shared().delegateAs<RootViewControllerProvider>();
    return provider ? provider->rootViewController() : nullptr;
}

std::int32_t lastPostTime()
{
    const auto provider = ui::Application::shared().delegateAs<LastPostTimeProvider>();
    return provider ? provider->getLastPostTime() : 0;
}

std::shared_ptr<kit::AppFinder> sharedAppFinder()
{
    const auto provider = ui::Application::shared().delegateAs<AppFinderProvider>();
    return provider ? provider->appFinder() : nullptr;
}

} // namespace screens
