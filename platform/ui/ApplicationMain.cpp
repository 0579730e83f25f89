/*
 * Hands control from the entry point to the installed host function, once the delegate class name
 * is known to be registered and a host is present.
 */
#include "platform/ui/ApplicationMain.h"

#include <cstdio>

#include "platform/ui/ApplicationDelegate.h"

namespace ui {

namespace {
ApplicationHost& installedHost()
{
    // Built on first use, so setApplicationHost also works when called from another file's static
    // initialiser.
    static ApplicationHost host;
    return host;
}
} // namespace

void setApplicationHost(ApplicationHost host) { installedHost() = std::move(host); }

int applicationMain(int argc, char** argv, const std::string& delegateClassName)
{
    if (!isDelegateClassRegistered(delegateClassName)) {
        std::fprintf(stderr, "no application delegate class is registered as '%s'\n", delegateClassName.c_str());
        return 1;
    }
    if (!installedHost()) {
        std::fprintf(stderr, "no application host is installed\n");
        return 1;
    }
    return installedHost()(argc, argv, delegateClassName);
}

} // namespace ui
