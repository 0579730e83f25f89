#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ui {

class Binder;
class View;

// Layout files: JSON descriptions of a screen's view tree (format in platform/ui/LAYOUTS.md).
// Loading checks the whole file against the controller's registered outlets and actions before
// it binds anything; any problem (an unknown class, a property that does not apply to the class
// or has a value of the wrong type, an outlet or action that the file and the controller do not
// both have, an outlet of a class that does not fit) throws fnd::ResourceError naming the file
// and the view's place in it as a JSON path ("/view/subviews/2").

// "name.json" found through the main bundle (folder resources/layouts/).
std::shared_ptr<View> loadLayout(std::string_view name, Binder& binder);
std::shared_ptr<View> loadLayoutFile(const std::filesystem::path& file, Binder& binder);
// A layout document already read; `file` names it in errors.
std::shared_ptr<View> buildLayout(const nlohmann::json& document, const std::string& file, Binder& binder);

} // namespace ui
