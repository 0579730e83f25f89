#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/media/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui::layout {

// A value of a layout file that does not fit its property; the loader adds the file and place.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double number(const nlohmann::json& value);
int integer(const nlohmann::json& value);
bool boolean(const nlohmann::json& value);
std::string string(const nlohmann::json& value);
// A literal text, or {"localized": KEY} (optionally with "table") looked up in the strings tables.
std::string text(const nlohmann::json& value);
// "#RRGGBB", "#RRGGBBAA" or a colour name.
Color color(const nlohmann::json& value);
// {"size": N} with an optional "bold": true.
Font font(const nlohmann::json& value);
// [x, y, width, height]
Rect rect(const nlohmann::json& value);
// [width, height]
Size size(const nlohmann::json& value);
// A picture of the resources by file name; a missing one is an error.
std::shared_ptr<media::Image> image(const nlohmann::json& value);

// One of the named choices.
template <class E>
E choice(const nlohmann::json& value, std::initializer_list<std::pair<const char*, E>> choices)
{
    const std::string name = string(value);
    std::string all;
    for (const auto& [key, result] : choices) {
        if (name == key) return result;
        all += all.empty() ? std::string("\"") + key + "\"" : std::string(", \"") + key + "\"";
    }
    throw ValueError("expected one of " + all + ", not \"" + name + "\"");
}

} // namespace ui::layout
