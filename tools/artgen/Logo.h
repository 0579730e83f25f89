#pragma once

#include <string_view>

#include "tools/artgen/Canvas.h"

namespace artgen {

// The game's word mark: each letter of `word` on its own coloured, slightly tilted tile, the row
// as large as fits the box and centred in it. Returns the box the tiles cover.
Box drawLetterTiles(cairo_t* cr, std::string_view word, const Box& box);

// A small rounded label such as "Lite" or "HD" with its text, filling the box.
void drawEditionBadge(cairo_t* cr, std::string_view text, const Box& box, Color colour);

} // namespace artgen
