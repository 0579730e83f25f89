#pragma once

#include <string_view>

#include "tools/artgen/Canvas.h"

namespace artgen {

// Draws an icon: the emoji filling 85% of the box, centred, over a soft shadow that keeps
// light icons legible on the light tiles.
void drawIcon(cairo_t* cr, std::string_view emoji, const Box& box);

} // namespace artgen
