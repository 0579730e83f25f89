/*
 * Keeps a table from class names to factories, so a delegate can be created from a name at run
 * time.
 */
#include "platform/ui/ApplicationDelegate.h"

#include <map>

namespace ui {

namespace {
// Built on first use, so registering works even during static initialisation.
std::map<std::string, DelegateFactory, std::less<>>& registry()
{
    static std::map<std::string, DelegateFactory, std::less<>> classes;
    return classes;
}
} // namespace

// Registering a name again replaces its factory.
void registerDelegateClass(std::string name, DelegateFactory factory) { registry()[std::move(name)] = std::move(factory); }

std::shared_ptr<ApplicationDelegate> makeDelegate(std::string_view name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second();
}

bool isDelegateClassRegistered(std::string_view name) { return registry().find(name) != registry().end(); }

} // namespace ui
