#pragma once

#include <initializer_list>
#include <utility>

#include "tools/artgen/Canvas.h"

namespace artgen {

// Paths (each starts a new sub-path; the caller fills or strokes).
void roundedRect(cairo_t* cr, Box box, double radius);
void circle(cairo_t* cr, double cx, double cy, double radius);
// A star of `points` tips, the first one pointing up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

// Sources: gradients from (x0, y0) to (x1, y1) or from the centre outwards, with colour stops
// given as (offset, colour).
using Stops = std::initializer_list<std::pair<double, Color>>;
void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
void setVerticalGradient(cairo_t* cr, const Box& box, Color top, Color bottom);
void setRadialGradient(cairo_t* cr, double cx, double cy, double radius, Stops stops);

// Fills the current path with `fill` and strokes it with `line` of width `lineWidth`.
void fillAndStroke(cairo_t* cr, Color line, double lineWidth);

// A glossy rounded body: vertical gradient of `base`, a darker rim and a soft highlight on its
// upper half. Used by buttons, badges and panels so they share one look.
void glossyRoundedRect(cairo_t* cr, Box box, double radius, Color base, double rimWidth);
void glossyCircle(cairo_t* cr, double cx, double cy, double radius, Color base, double rimWidth);

} // namespace artgen
