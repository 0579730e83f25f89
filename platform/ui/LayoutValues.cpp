/*
 * Checks and converts single JSON values for the property tables and the loader. A value of the
 * wrong type throws ValueError, usually quoting the value, and is not coerced: "12" is no number
 * and 1 is no boolean. The compound readers are built on the simple ones and so inherit their
 * checks, while text and image also look things up in the application's resources.
 */
#include "platform/ui/LayoutValues.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"

namespace ui::layout {

double number(const nlohmann::json& value)
{
    if (!value.is_number()) throw ValueError("expected a number, not " + value.dump());
    const double v = value.get<double>();
    // JSON text cannot express infinity or NaN, but a document built in code can hold them.
    if (!std::isfinite(v)) throw ValueError("expected a finite number");
    return v;
}

int integer(const nlohmann::json& value)
{
    // The test is on the stored type, so 3.0 is refused although its value is whole.
    if (!value.is_number_integer()) throw ValueError("expected a whole number, not " + value.dump());
    const auto v = value.get<long long>();
    if (v < -2147483648LL || v > 2147483647LL) throw ValueError("whole number out of range: " + value.dump());
    return static_cast<int>(v);
}

bool boolean(const nlohmann::json& value)
{
    if (!value.is_boolean()) throw ValueError("expected true or false, not " + value.dump());
    return value.get<bool>();
}

std::string string(const nlohmann::json& value)
{
    if (!value.is_string()) throw ValueError("expected a string, not " + value.dump());
    return value.get<std::string>();
}

std::string text(const nlohmann::json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object() && value.contains("localized")) {
        // Keys are checked before the lookup, so a misspelt "table" is reported instead of being
        // ignored.
        for (const auto& [key, part] : value.items())
            if (key != "localized" && key != "table") throw ValueError("a localized text takes \"localized\" and \"table\", not \"" + key + "\"");
        const std::string key = string(value.at("localized"));
        const std::string table = value.contains("table") ? string(value.at("table")) : std::string();
        return fnd::Bundle::main().localizedString(key, "", table);
    }
    throw ValueError("expected a text (a string or {\"localized\": KEY}), not " + value.dump());
}

Color color(const nlohmann::json& value)
{
    // A value that is not a string and a string that does not parse both fall through to the one
    // error below.
    if (value.is_string())
        if (auto c = Color::parse(value.get<std::string>())) return *c;
    throw ValueError("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a colour name), not " + value.dump());
}

Font font(const nlohmann::json& value)
{
    if (!value.is_object() || !value.contains("size")) throw ValueError("expected a font {\"size\": N, \"bold\": B}, not " + value.dump());
    Font f;
    for (const auto& [key, part] : value.items()) {
        if (key == "size") f.size = static_cast<float>(number(part));
        else if (key == "bold") f.bold = boolean(part);
        else throw ValueError("a font takes \"size\" and \"bold\", not \"" + key + "\"");
    }
    // Tested after narrowing to float, so a tiny size such as 1e-50, which becomes 0, is refused
    // too.
    if (f.size <= 0) throw ValueError("a font size must be above 0");
    return f;
}

namespace {

// Reads an array of exactly `count` numbers; `what` describes the expected shape in the message.
// Callers can index the result up to count - 1 without checking.
std::vector<float> numbers(const nlohmann::json& value, std::size_t count, const char* what)
{
    if (!value.is_array() || value.size() != count) throw ValueError(std::string("expected ") + what + ", not " + value.dump());
    std::vector<float> out;
    for (const auto& v : value) out.push_back(static_cast<float>(number(v)));
    return out;
}

} // namespace

Rect rect(const nlohmann::json& value)
{
    const auto v = numbers(value, 4, "[x, y, width, height]");
    // Only the extents are limited: [-10, 5, 0, 20] is accepted, [0, 0, -1, 20] is not.
    if (v[2] < 0 || v[3] < 0) throw ValueError("a width or height below 0: " + value.dump());
    return {v[0], v[1], v[2], v[3]};
}

Size size(const nlohmann::json& value)
{
    const auto v = numbers(value, 2, "[width, height]");
    return {v[0], v[1]};
}

// Both ways of failing, a null result and a ResourceError, become ValueError. The loader catches
// only that type around a property, so a ResourceError let through would lack the view's path.
std::shared_ptr<media::Image> image(const nlohmann::json& value)
{
    const std::string name = string(value);
    std::shared_ptr<media::Image> found;
    try {
        found = media::Image::named(name);
    } catch (const fnd::ResourceError& e) {
        throw ValueError(std::string("picture \"") + name + "\": " + e.what());
    }
    if (!found) throw ValueError("no picture \"" + name + "\" in the resources");
    return found;
}

} // namespace ui::layout
