/*
 * Paints the two checkerboard tile backgrounds and the outline frame with cairo and saves each as
 * a PNG on a canvas of its own. Every measure is a multiple of box width / 80, so the same drawing
 * fits a box of another size. Shapes are laid down as paths and then filled or stroked, later
 * layers over earlier ones, so the order of the steps is part of the picture.
 */
#include "tools/artgen/Art.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Tiles.h"

namespace artgen {

void drawTileBackground(cairo_t* cr, const Box& box, int parity)
{
    // Two calm blue-greys, the odd tiles a step darker, so the board reads as a checkerboard.
    Color base = parity == 0 ? rgb(0xe8eff5) : rgb(0xbccddd);
    double unit = box.w / 80;
    Box body = box.inset(1 * unit);
    double radius = 9 * unit;
    SavedState saved(cr);

    roundedRect(cr, body, radius);
    setVerticalGradient(cr, body, lighter(base, 0.35), darker(base, 0.06));
    cairo_fill(cr);

    // Bevel: light along the top-left edge, shade along the bottom-right one.
    double bevel = 3 * unit;
    // A stroke is centred on its path, so the path moves in by half the bevel, 1.5 units, to keep
    // the outer edge on the body's edge. The path is built anew because cairo_fill consumed the
    // last one.
    roundedRect(cr, body.inset(bevel / 2), radius - bevel / 2);
    // Both middle stops have zero alpha, so the bevel fades out before the light turns to shade.
    setLinearGradient(cr, body.x, body.y, body.right(), body.bottom(),
                      {{0.0, withAlpha({1, 1, 1}, 0.85)},
                       {0.45, withAlpha({1, 1, 1}, 0.0)},
                       {0.55, withAlpha(darker(base, 0.4), 0.0)},
                       {1.0, withAlpha(darker(base, 0.4), 0.55)}});
    cairo_set_line_width(cr, bevel);
    cairo_stroke(cr);

    roundedRect(cr, body.inset(0.5 * unit), radius);
    setColor(cr, withAlpha(darker(base, 0.3), 0.6));
    cairo_set_line_width(cr, 1 * unit);
    cairo_stroke(cr);
}

void drawTileFrame(cairo_t* cr, const Box& box)
{
    double unit = box.w / 80;
    double border = 6 * unit;
    double radius = 10 * unit;
    // The path runs 3.5 units inside the box, so the band of 6 units covers 0.5 to 6.5 units from
    // the edge.
    Box ring = box.inset(border / 2 + 0.5 * unit);
    SavedState saved(cr);

    // Dark hairline outside for contrast on light tiles, bright orange band, yellow inner glint.
    roundedRect(cr, ring, radius);
    setColor(cr, rgb(0x8a3b00, 0.9));
    // 1.5 units wider than the band drawn over it, so a dark rim stays visible beside the band.
    cairo_set_line_width(cr, border + 1.5 * unit);
    cairo_stroke(cr);

    roundedRect(cr, ring, radius);
    setLinearGradient(cr, 0, box.y, 0, box.bottom(), {{0.0, rgb(0xffc400)}, {1.0, rgb(0xff7a00)}});
    cairo_set_line_width(cr, border);
    cairo_stroke(cr);

    // 1.5 units further in than the band's centre line, which puts the glint on the band's inner
    // half.
    roundedRect(cr, ring.inset(border / 4), radius - border / 4);
    setColor(cr, rgb(0xfff3a0, 0.9));
    cairo_set_line_width(cr, 1.2 * unit);
    cairo_stroke(cr);
}

void makeTileArt(ImageWriter& out)
{
    for (int parity = 0; parity < 2; ++parity) {
        Canvas canvas(80, 80);
        drawTileBackground(canvas.cr(), canvas.bounds(), parity);
        // The benchmark's board scene loads the two backgrounds by these names.
        out.save(canvas, parity == 0 ? "tilebg0.png" : "tilebg1.png");
    }
    Canvas frame(80, 80);
    drawTileFrame(frame.cr(), frame.bounds());
    out.save(frame, "tileframe.png");
}

} // namespace artgen
