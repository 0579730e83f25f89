#pragma once

#include "tools/artgen/Canvas.h"

namespace artgen {

// A soft shadow: offset, blur radius in units (at least a pixel) and colour.
struct Shadow {
    double dx = 0;
    double dy = 2;
    int blur = 2;
    Color color{0, 0, 0, 0.35};
};

// Paints `layer` onto `cr` with its top-left corner at (x, y), over a blurred shadow of its shape.
void paintWithShadow(cairo_t* cr, const Canvas& layer, double x, double y, const Shadow& shadow);

// Turns the picture's colours grey (amount 1) or part of the way (0..1), keeping its alpha.
void desaturate(Canvas& canvas, double amount);

} // namespace artgen
