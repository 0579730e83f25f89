/*
 * Draws the word mark as a row of tilted letter tiles, and the edition badge. Sizes such as gaps,
 * outlines and text derive from the box or tile, with minimum widths for some lines, so both scale
 * with the space given. Each byte of the word becomes a tile, so letters must be single-byte
 * characters.
 */
#include "tools/artgen/Logo.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"

namespace artgen {

Box drawLetterTiles(cairo_t* cr, std::string_view word, const Box& box)
{
    static const unsigned colours[] = {0xff7a00, 0x2f80c8, 0x2e9e4f, 0xe63946, 0x7a3fb0, 0xf2a516};
    auto count = double(word.size());
    double gap = box.h * 0.1;
    // The tile is limited by the box's height or by its width after the gaps. Five letters in 528
    // x 112 leave (528 - 44.8) / 5 = 96.64, so width decides.
    double tile = std::min(box.h, (box.w - gap * (count - 1)) / count);
    double rowWidth = tile * count + gap * (count - 1);
    double x = box.cx() - rowWidth / 2;
    double y = box.cy() - tile / 2;

    TextStyle letter;
    letter.maxSize = tile * 0.72;
    letter.fill = {1, 1, 1};
    letter.outlineWidth = tile / 28;
    letter.outline = {0, 0, 0, 0.45};
    for (std::size_t i = 0; i < word.size(); ++i) {
        Color colour = rgb(colours[i % std::size(colours)]);
        double cx = x + i * (tile + gap) + tile / 2;
        SavedState saved(cr);
        cairo_translate(cr, cx, box.cy());
        cairo_rotate(cr, (i % 2 == 0 ? -4.0 : 4.0) * std::numbers::pi / 180);
        Box cell{-tile / 2, -tile / 2, tile, tile};
        glossyRoundedRect(cr, cell, tile * 0.2, colour, std::max(1.5, tile / 30));
        drawText(cr, std::string(1, word[i]), cell.inset(tile * 0.16), letter);
    }
    // Describes the untilted row; rotated corners reach slightly beyond it.
    return {x, y, rowWidth, tile};
}

void drawEditionBadge(cairo_t* cr, std::string_view text, const Box& box, Color colour)
{
    glossyRoundedRect(cr, box, box.h / 2, colour, std::max(1.5, box.h / 16));
    TextStyle style;
    style.maxSize = box.h * 0.62;
    style.fill = {1, 1, 1};
    style.outlineWidth = std::max(1.0, box.h / 24);
    style.outline = darker(colour, 0.5);
    drawText(cr, text, box.inset(box.h * 0.18), style);
}

} // namespace artgen
