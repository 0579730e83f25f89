#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace ui {

// What a layout file gives a named outlet: a view, or the item of a navigation bar.
struct OutletTarget {
    std::shared_ptr<View> view;
    std::shared_ptr<NavigationItem> item;
    // The class named in the layout file.
    std::string className;
};

// The outlets and actions a controller takes from its layout file, registered by name. The
// layout loader checks the file against them (every registered outlet present with a fitting
// class, every outlet and action of the file registered) before it binds anything.
class Binder {
public:
    // The file's view (or navigation item) with that outlet name goes into `slot`.
    template <class T>
    void outlet(const std::string& name, std::shared_ptr<T>& slot)
    {
        static_assert(std::is_base_of_v<View, T> || std::is_same_v<T, NavigationItem>,
                      "an outlet is a view or a navigation item");
        Outlet entry;
        entry.prepare = [&slot](const OutletTarget& target) -> std::function<void()> {
            std::shared_ptr<T> typed;
            if constexpr (std::is_same_v<T, NavigationItem>) typed = target.item;
            else typed = std::dynamic_pointer_cast<T>(target.view);
            if (!typed) return {};
            return [&slot, typed] { slot = typed; };
        };
        addOutlet(name, std::move(entry));
    }

    // Every control of the file whose action has that name runs `action` on touch-up-inside.
    void action(const std::string& name, std::function<void()> action);

    struct Outlet {
        // A binding step for a target of a fitting class, or empty when the class does not fit.
        std::function<std::function<void()>(const OutletTarget&)> prepare;
    };
    const std::map<std::string, Outlet>& outlets() const { return outlets_; }
    const std::map<std::string, std::function<void()>>& actions() const { return actions_; }

private:
    void addOutlet(const std::string& name, Outlet outlet);

    std::map<std::string, Outlet> outlets_;
    std::map<std::string, std::function<void()>> actions_;
};

} // namespace ui
