#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// An RGBA colour with components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color lightGray() { return {2.0f / 3, 2.0f / 3, 2.0f / 3, 1}; }
    static constexpr Color darkGray() { return {1.0f / 3, 1.0f / 3, 1.0f / 3, 1}; }

    // "#RRGGBB", "#RRGGBBAA" or one of the names above ("clear", "white", "lightGray", ...);
    // none for anything else.
    static std::optional<Color> parse(std::string_view text);
    // "#RRGGBBAA".
    std::string hex() const;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace ui
