/*
 * Builds cairo outlines, gradient sources and the glossy bodies made from both. The path functions
 * only add a closed sub-path and the gradient functions only replace the context's source, so a
 * caller can pair any outline with any paint before it fills or strokes. The glossy shapes pass
 * their outline as a lambda to one shared painting sequence, which asks for it again at several
 * insets.
 */
#include "tools/artgen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

void roundedRect(cairo_t* cr, Box box, double radius)
{
    // The cap at half the shorter side keeps neighbouring corners from overlapping: radius 28 in a
    // 40 by 20 box becomes 10, which gives a capsule.
    double r = std::min({radius, box.w / 2, box.h / 2});
    double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    // With y pointing down the angles run clockwise, starting at the top right corner. cairo_arc
    // joins each arc to the previous point with a straight line, and those lines are the sides.
    cairo_arc(cr, box.right() - r, box.y + r, r, -pi / 2, 0);
    cairo_arc(cr, box.right() - r, box.bottom() - r, r, 0, pi / 2);
    cairo_arc(cr, box.x + r, box.bottom() - r, r, pi / 2, pi);
    cairo_arc(cr, box.x + r, box.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius)
{
    // Without a new sub-path the arc would be joined by a line to whatever point was current.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points)
{
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate, so 5 points give 10 corners, 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i) {
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

namespace {

void addStops(cairo_pattern_t* pattern, Stops stops)
{
    for (const auto& [offset, c] : stops)
        cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

} // namespace

void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(pattern, stops);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference to the pattern, so this releases only the one from its
    // creation.
    cairo_pattern_destroy(pattern);
}

void setVerticalGradient(cairo_t* cr, const Box& box, Color top, Color bottom)
{
    setLinearGradient(cr, 0, box.y, 0, box.bottom(), {{0.0, top}, {1.0, bottom}});
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double radius, Stops stops)
{
    // The inner circle has radius 0, so offset 0 lies at the centre and offset 1 at `radius`.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStops(pattern, stops);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void fillAndStroke(cairo_t* cr, Color line, double lineWidth)
{
    // Fills with the source that is current on entry and keeps the path, which the stroke still
    // needs.
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

namespace {

// Shared by the glossy shapes: `path` draws the body's outline for a given inset.
template <typename Path>
void glossy(cairo_t* cr, const Box& box, Color base, double rimWidth, Path path)
{
    SavedState saved(cr);
    path(0.0);
    setVerticalGradient(cr, box, lighter(base, 0.25), darker(base, 0.18));
    cairo_fill(cr);

    // Highlight over the upper half, clipped to the body.
    path(rimWidth);
    // Clipping uses up the path, so the rectangle added below starts from an empty one.
    cairo_clip(cr);
    Box gloss{box.x, box.y, box.w, box.h * 0.5};
    setLinearGradient(cr, 0, gloss.y, 0, gloss.bottom(),
                      {{0.0, withAlpha({1, 1, 1}, 0.55)}, {1.0, withAlpha({1, 1, 1}, 0.05)}});
    cairo_rectangle(cr, gloss.x, gloss.y, gloss.w, gloss.h);
    cairo_fill(cr);
    // The rim lies wholly outside the highlight's clip and would not show while that is set. With
    // rimWidth 4 it is centred 2 inside the edge and covers the outer 4.
    cairo_reset_clip(cr);

    path(rimWidth / 2);
    setColor(cr, darker(base, 0.35));
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

} // namespace

void glossyRoundedRect(cairo_t* cr, Box box, double radius, Color base, double rimWidth)
{
    // The radius shrinks with the inset so the corners stay concentric: radius 28 with a rim of 4
    // is drawn with 28, 24 and then 26.
    glossy(cr, box, base, rimWidth, [&](double inset) { roundedRect(cr, box.inset(inset), radius - inset); });
}

void glossyCircle(cairo_t* cr, double cx, double cy, double radius, Color base, double rimWidth)
{
    Box box{cx - radius, cy - radius, 2 * radius, 2 * radius};
    glossy(cr, box, base, rimWidth, [&](double inset) { circle(cr, cx, cy, radius - inset); });
}

} // namespace artgen
