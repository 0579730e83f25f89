#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"
#include "tools/artgen/Themes.h"
#include "tools/artgen/Tiles.h"

namespace artgen {

namespace {

// Which icons of a theme its choice picture shows.
constexpr int sampleIcons[4] = {0, 1, 2, 3};

void drawThemeCard(Canvas& canvas, const Theme& theme)
{
    cairo_t* cr = canvas.cr();
    Color colour = rgb(theme.colour);
    Box card = canvas.bounds().inset(4);
    glossyRoundedRect(cr, card, 28, colour, 4);

    // 2x2 tiles in a checkerboard, each with a sample icon inset like on the board.
    constexpr double tile = 92;
    constexpr double gap = 4;
    Box grid{canvas.width() / 2.0 - tile - gap / 2, 22, 2 * tile + gap, 2 * tile + gap};
    for (int i = 0; i < 4; ++i) {
        int row = i / 2, col = i % 2;
        Box cell{grid.x + col * (tile + gap), grid.y + row * (tile + gap), tile, tile};
        drawTileBackground(cr, cell, (row + col) % 2);
        drawIcon(cr, theme.emoji[sampleIcons[i]], cell.inset(tile / 16));
    }

    TextStyle style;
    style.maxSize = 44;
    style.fill = {1, 1, 1};
    style.outlineWidth = 3;
    style.outline = darker(colour, 0.55);
    style.shadow = withAlpha(darker(colour, 0.7), 0.6);
    style.shadowOffset = 2;
    drawText(cr, std::string(theme.title), Box{20, 214, canvas.width() - 40.0, 50}, style);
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
