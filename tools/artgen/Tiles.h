#pragma once

#include "tools/artgen/Canvas.h"

namespace artgen {

// Board tile background of the given checkerboard parity (0 or 1) filling the box.
void drawTileBackground(cairo_t* cr, const Box& box, int parity);
// The bright frame of one cell of the shape outline, filling the box; transparent inside.
void drawTileFrame(cairo_t* cr, const Box& box);

} // namespace artgen
