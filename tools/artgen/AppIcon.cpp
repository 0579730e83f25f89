#include <algorithm>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Tiles.h"

namespace artgen {

namespace {

// The rounded dark-blue body every size shares, with a light rim, on a square of `size` pixels.
void drawBody(cairo_t* cr, double size)
{
    const double k = size / 256;
    Box body{8 * k, 8 * k, 240 * k, 240 * k};
    roundedRect(cr, body, 52 * k);
    setVerticalGradient(cr, body, rgb(0x2f80c8), rgb(0x1d3557));
    cairo_fill(cr);
    const double rim = std::max(1.0, 4 * k);
    roundedRect(cr, body.inset(rim / 2), 52 * k - rim / 2);
    setColor(cr, withAlpha({1, 1, 1}, 0.3));
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
}

// From 48 pixels up: a board corner of four tiles with the shape outline over one of them.
void drawBoardCorner(cairo_t* cr, double size)
{
    const double k = size / 256;
    const std::string_view icons[] = {"🎃", "⚽", "😀", "🔑"};
    const double tile = 100 * k, gap = 6 * k, middle = 128 * k;
    for (int i = 0; i < 4; ++i) {
        int row = i / 2, col = i % 2;
        Box cell{middle - tile - gap / 2 + col * (tile + gap), middle - tile - gap / 2 + row * (tile + gap), tile, tile};
        drawTileBackground(cr, cell, (row + col) % 2);
        drawIcon(cr, icons[i], cell.inset(8 * k));
        if (i == 3)
            drawTileFrame(cr, cell.inset(-4 * k));
    }
}

// At 16 and 32 pixels four tiles would shrink their icons to a few pixels: one tile with its
// icon and the outline keeps the picture readable.
void drawSingleTile(cairo_t* cr, double size)
{
    const double k = size / 256;
    Box cell = Box{0, 0, size, size}.inset(40 * k);
    drawTileBackground(cr, cell, 0);
    drawIcon(cr, "😀", cell.inset(18 * k));
    drawTileFrame(cr, cell.inset(-10 * k));
}

} // namespace

void makeAppIcons(ImageWriter& out)
{
    for (int size : kAppIconSizes) {
        Canvas canvas(size, size);
        drawBody(canvas.cr(), size);
        if (size >= 48) drawBoardCorner(canvas.cr(), size);
        else drawSingleTile(canvas.cr(), size);
        out.save(canvas, "icon-" + std::to_string(size) + ".png");
    }
}

} // namespace artgen
