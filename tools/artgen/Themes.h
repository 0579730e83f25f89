#pragma once

#include <array>
#include <string_view>

namespace artgen {

constexpr int iconsPerTheme = 20;

// One icon theme: the image base word, its colour and the emoji of its icons in icon-number
// order.
struct Theme {
    std::string_view word;
    unsigned colour;
    std::array<std::string_view, iconsPerTheme> emoji;
};

const std::array<Theme, 4>& themes();

} // namespace artgen
