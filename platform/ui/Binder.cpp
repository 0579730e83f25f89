/*
 * Fills the two name-keyed tables a layout is bound from, throwing std::logic_error on an empty or
 * repeated name.
 */
#include "platform/ui/Binder.h"

#include <stdexcept>

namespace ui {

void Binder::addOutlet(const std::string& name, Outlet outlet)
{
    if (name.empty()) throw std::logic_error("Binder: an outlet needs a name");
    // emplace leaves an existing entry alone and answers false, so the first registration survives
    // the throw.
    if (!outlets_.emplace(name, std::move(outlet)).second) throw std::logic_error("Binder: outlet '" + name + "' registered twice");
}

void Binder::action(const std::string& name, std::function<void()> action)
{
    if (name.empty() || !action) throw std::logic_error("Binder: an action needs a name and a function");
    if (!actions_.emplace(name, std::move(action)).second) throw std::logic_error("Binder: action '" + name + "' registered twice");
}

} // namespace ui
