#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Themes.h"
#include "tools/artgen/Tiles.h"

namespace artgen {

namespace {

// Which icons of a theme its choice picture shows.
constexpr int sampleIcons[4] = {0, 1, 2, 3};

// The card of a theme on the theme choice: 2x2 of its icons on a checkerboard in a glossy card
// of the theme's colour. The screen writes the theme's name next to it.
void drawThemeCard(Canvas& canvas, const Theme& theme)
{
    cairo_t* cr = canvas.cr();
    Color colour = rgb(theme.colour);
    Box card = canvas.bounds().inset(4);
    glossyRoundedRect(cr, card, 28, colour, 4);

    // Each tile with a sample icon inset like on the board.
    constexpr double tile = 116;
    constexpr double gap = 6;
    Box grid{canvas.width() / 2.0 - tile - gap / 2, canvas.height() / 2.0 - tile - gap / 2, 2 * tile + gap,
             2 * tile + gap};
    for (int i = 0; i < 4; ++i) {
        int row = i / 2, col = i % 2;
        Box cell{grid.x + col * (tile + gap), grid.y + row * (tile + gap), tile, tile};
        drawTileBackground(cr, cell, (row + col) % 2);
        drawIcon(cr, theme.emoji[sampleIcons[i]], cell.inset(tile / 16));
    }
}

} // namespace

// The full-edition panel's second picture, made to lie over the panel's text area: every
// theme's card, open, fanned out on an opaque blue card.
void drawPromoThemes(ImageWriter& out)
{
    constexpr int width = 488, height = 300;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    Box area = canvas.bounds();
    roundedRect(cr, area, 26);
    setVerticalGradient(cr, area, rgb(0x2f5f9c), rgb(0x1a3560));
    cairo_fill(cr);
    roundedRect(cr, area.inset(1), 25);
    setColor(cr, withAlpha({1, 1, 1}, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    constexpr double side = 132;
    constexpr double angles[4] = {-0.16, -0.05, 0.05, 0.16};
    constexpr double lifts[4] = {14, 0, 0, 14};
    for (std::size_t i = 0; i < themes().size(); ++i) {
        Canvas card(280, 280);
        drawThemeCard(card, themes()[i]);
        SavedState saved(cr);
        const double cx = width / 2.0 + (static_cast<double>(i) - 1.5) * (side - 22);
        const double cy = height / 2.0 + lifts[i];
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angles[i]);
        cairo_scale(cr, side / 280.0, side / 280.0);
        paintWithShadow(cr, card, -140, -140, Shadow{0, 6, 4, {0, 0, 0.1, 0.5}});
    }
    out.save(canvas, "promo2.png");
}

void makeThemeCards(ImageWriter& out)
{
    drawPromoThemes(out);
    for (std::size_t i = 0; i < themes().size(); ++i) {
        Canvas canvas(280, 280);
        drawThemeCard(canvas, themes()[i]);
        out.save(canvas, "theme" + std::to_string(i) + ".png");
    }
}

} // namespace artgen
