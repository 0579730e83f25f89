#pragma once

#include <array>
#include <string_view>

#include "tools/artgen/Canvas.h"

namespace artgen {

constexpr int iconsPerTheme = 20;

// One icon theme: the image base word, the name shown on its choice picture, its colour and
// the emoji of its icons in icon-number order.
struct Theme {
    std::string_view word;
    std::string_view title;
    unsigned colour;
    std::array<std::string_view, iconsPerTheme> emoji;
};

const std::array<Theme, 4>& themes();

// Draws one theme icon: the emoji filling 85% of the box, over a soft shadow that keeps
// light icons legible on the light tiles.
void drawThemeIcon(cairo_t* cr, std::string_view emoji, const Box& box);

} // namespace artgen
