/*
 * Converts colours between text and float components; what hex writes, parse reads back to within
 * a byte's rounding.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace ui {

namespace {

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::parse(std::string_view text)
{
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"clear", clear()}, {"white", white()}, {"black", black()},     {"red", red()},
        {"green", green()}, {"blue", blue()},   {"yellow", yellow()},   {"gray", gray()},
        {"lightGray", lightGray()},             {"darkGray", darkGray()},
    };
    // Names match exactly, case included.
    for (const auto& [name, color] : kNames)
        if (text == name) return color;
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the seven-character form is opaque: "#FF8000" gives 1, 128/255, 0 and
    // 1.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        // The length check leaves an even number of digits after the '#', so i + 1 stays inside
        // the text.
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::hex() const
{
    // Clamping first keeps each value to two digits; 0.5 becomes 127.5, rounds to 128 and prints
    // as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace ui
