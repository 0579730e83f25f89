#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/artgen/Canvas.h"

namespace artgen {

// How a line of text is drawn. Sizes are in pixels.
struct TextStyle {
    std::string family = "DejaVu Sans";
    bool bold = true;
    bool condensed = false;
    double maxSize = 200;               // the text never grows above this font size
    Color fill{1, 1, 1};
    std::optional<Color> fillBottom;    // when set, the fill is a vertical gradient to this colour
    double outlineWidth = 0;            // 0: no outline
    Color outline{0, 0, 0};
    std::optional<Color> shadow;        // a hard drop shadow below and right of the text
    double shadowOffset = 2;
};

// Draws one line of text as large as fits the box (and the style's maxSize), its ink centred in
// the box. Returns the ink box drawn.
Box drawText(cairo_t* cr, std::string_view text, const Box& box, const TextStyle& style);

// The ink box drawText would draw, without drawing.
Box measureText(cairo_t* cr, std::string_view text, const Box& box, const TextStyle& style);

// Draws an emoji from Noto Color Emoji, scaled so its ink fills the box keeping its aspect and
// centred in it. Throws when the font lacks the emoji (the text would fall back to another font).
void drawEmoji(cairo_t* cr, std::string_view emoji, const Box& box);

} // namespace artgen
