#include <string>

#include "tools/artgen/Art.h"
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

void makeThemeCards(ImageWriter& out)
{
    for (std::size_t i = 0; i < themes().size(); ++i) {
        Canvas canvas(280, 280);
        drawThemeCard(canvas, themes()[i]);
        out.save(canvas, "theme" + std::to_string(i) + ".png");
    }
}

} // namespace artgen
