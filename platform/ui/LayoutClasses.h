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

// A view class that layout files may name. Each class describes itself in its own file
// (`static const layout::ClassInfo& layoutClass()`, built with `describeClass`); the list of
// classes layout files may name is in LayoutClasses.cpp.
struct ClassInfo {
    std::string name;
    std::function<std::shared_ptr<View>()> make;
    // Its own and its base classes' properties, in the order they are applied (the base's first).
    std::vector<const std::vector<Property>*> properties;
    // It takes an "action".
    bool isControl = false;
};

// A property of class T: `apply` sets the layout file's value on the view (throwing ValueError
// for a value that does not fit).
template <class T>
Property property(const char* key, void (*apply)(T&, const nlohmann::json&))
{
    return {key, [apply](View& view, const nlohmann::json& value) { apply(static_cast<T&>(view), value); }};
}

// Class T named `name` in layout files: made by its default constructor, taking its base's
// properties and then its own (`own` is kept by reference: a static of the class's file), a
// control when its base is one.
template <class T>
ClassInfo describeClass(std::string name, const ClassInfo* base, const std::vector<Property>* own)
{
    ClassInfo info{std::move(name), [] { return std::static_pointer_cast<View>(std::make_shared<T>()); }, {}, false};
    if (base) {
        info.properties = base->properties;
        info.isControl = base->isControl;
    }
    if (own) info.properties.push_back(own);
    return info;
}

// The class of that name, or null.
const ClassInfo* findClass(const std::string& name);
// Every class name, for messages.
std::string classNames();

} // namespace ui::layout
