/*
 * Draws the award medals and the greyed picture for an award not yet won, and saves each as a PNG.
 * makeAwardArt walks the medal table; for each entry the ribbon, the disc and the symbol are
 * painted in that order on a transparent layer, which then goes onto the final canvas with a
 * shadow. The incomplete award reuses the ribbon and disc with grey colours and adds its own
 * padlock.
 */
#include <string>
#include <string_view>

#include "tools/artgen/Art.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"

namespace artgen {

namespace {

// One award category's medal: metal colour, ribbon colours and symbol.
struct Medal {
    // Colours are written as 0xRRGGBB.
    unsigned metal;
    unsigned ribbon;
    unsigned stripe;
    std::string_view symbol;
    bool starburst;     // the top category sits on a gem-coloured star
};

// The position in this table becomes the digit in the file name, so reordering the entries changes
// which medal each buttonNN.png shows.
constexpr Medal medals[] = {
    {0xc07a3a, 0x2f80c8, 0xffffff, "🎯", false},  // bronze: matches made
    {0xb8c2cc, 0xe63946, 0xffffff, "⭐", false},  // silver: awards collected
    {0xf2b824, 0x2e9e4f, 0xfff3a0, "⏳", false},  // gold: time played
    {0xdfe7ee, 0x7a3fb0, 0xd9c3ff, "🏆", false},  // platinum: best score
    {0x7fe3ff, 0x1d3557, 0x7fe3ff, "⚡", true},   // diamond: best combo
};

constexpr int size = 120;
constexpr double cx = 60, cy = 68, radius = 40;

void drawRibbon(cairo_t* cr, const Medal& m)
{
    Color ribbon = rgb(m.ribbon);
    for (int side = -1; side <= 1; side += 2) {
        SavedState saved(cr);
        // With the origin at the disc's centre, both bands turn about that point, by 0.42 radians
        // (about 24 degrees) to either side.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * 0.42);
        // The band runs from 62 above the centre to 18 above it. As the disc's radius is 40, the
        // disc hides the lower end, provided it is drawn afterwards.
        cairo_rectangle(cr, -13, -radius - 22, 26, radius + 4);
        setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        setColor(cr, darker(ribbon, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, -3, -radius - 22, 6, radius + 4);
        setColor(cr, rgb(m.stripe, 0.85));
        cairo_fill(cr);
    }
}

void drawDisc(cairo_t* cr, const Medal& m)
{
    Color metal = rgb(m.metal);
    if (m.starburst) {
        // The star comes before the disc, which covers its middle and leaves the points showing.
        star(cr, cx, cy, radius + 14, radius - 2, 12);
        setRadialGradient(cr, cx - 12, cy - 14, radius + 14,
                          {{0.0, rgb(0xffffff)}, {0.5, metal}, {1.0, darker(metal, 0.35)}});
        fillAndStroke(cr, darker(metal, 0.5), 2);
    }
    circle(cr, cx, cy, radius);
    setRadialGradient(cr, cx - 14, cy - 16, radius * 1.5,
                      {{0.0, lighter(metal, 0.7)}, {0.45, metal}, {1.0, darker(metal, 0.45)}});
    fillAndStroke(cr, darker(metal, 0.5), 2.5);
    // A dark ring at radius 33 and a light one at 31 look like a groove cut into the metal.
    circle(cr, cx, cy, radius - 7);
    setColor(cr, withAlpha(darker(metal, 0.35), 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    circle(cr, cx, cy, radius - 9);
    setColor(cr, withAlpha(lighter(metal, 0.6), 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawMedal(Canvas& canvas, const Medal& m)
{
    // Collecting the parts on one layer gives the medal a single shadow; shadows cast part by part
    // would fall on the parts beneath.
    Canvas layer(size, size);
    drawRibbon(layer.cr(), m);
    drawDisc(layer.cr(), m);
    drawIcon(layer.cr(), m.symbol, {cx - 27, cy - 27, 54, 54});
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 2, 2, {0, 0, 0, 0.35}});
}

void drawIncomplete(Canvas& canvas)
{
    // A greyed medal with a padlock, slightly see-through, so it reads as "not yet won".
    Medal grey{0x8a8a8a, 0x7a7a7a, 0xbdbdbd, "🔒", false};
    Canvas layer(size, size);
    drawRibbon(layer.cr(), grey);
    drawDisc(layer.cr(), grey);
    desaturate(layer, 1.0);
    // The padlock as a dark silhouette pressed into the metal, with a light lower edge.
    Canvas lock(size, size);
    drawEmoji(lock.cr(), grey.symbol, {cx - 24, cy - 24, 48, 48});
    setColor(layer.cr(), {1, 1, 1, 0.45});
    // The mask uses only the emoji's opacity, so its own colours do not appear. The light copy
    // goes first and 1.5 pixels lower; the dark one then covers all but its lower edge.
    cairo_mask_surface(layer.cr(), lock.surface(), 0, 1.5);
    setColor(layer.cr(), rgb(0x3c3c3c));
    cairo_mask_surface(layer.cr(), lock.surface(), 0, 0);
    // Fading the finished picture as a whole keeps the ribbon from showing through the disc, as it
    // would if each part were made translucent.
    Canvas faded(size, size);
    cairo_set_source_surface(faded.cr(), layer.surface(), 0, 0);
    cairo_paint_with_alpha(faded.cr(), 0.85);
    paintWithShadow(canvas.cr(), faded, 0, 0, Shadow{0, 2, 2, {0, 0, 0, 0.25}});
}

} // namespace

void makeAwardArt(ImageWriter& out)
{
    for (std::size_t i = 0; i < std::size(medals); ++i) {
        Canvas canvas(size, size);
        drawMedal(canvas, medals[i]);
        // The fixed "0" gives two-digit names only for up to ten medals.
        out.save(canvas, "button0" + std::to_string(i) + ".png");
    }
    Canvas incomplete(size, size);
    drawIncomplete(incomplete);
    out.save(incomplete, "award_incomplete.png");
}

} // namespace artgen
