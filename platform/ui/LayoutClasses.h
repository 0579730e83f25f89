#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ui {
class View;
}

namespace ui::layout {

// One property a class takes in layout files, and how a value of it is applied.
struct Property {
    const char* key;
    std::function<void(View&, const nlohmann::json&)> apply;
};

// A view class that layout files may name.
struct ClassInfo {
    std::string name;
    std::function<std::shared_ptr<View>()> make;
    // Its own and its base classes' properties, in the order they are applied.
    std::vector<const std::vector<Property>*> properties;
    bool isControl = false;
};

// The class of that name, or null.
const ClassInfo* findClass(const std::string& name);
// Every class name, for messages.
std::string classNames();

} // namespace ui::layout
