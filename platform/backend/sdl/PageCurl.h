#pragma once

#include <vector>

#include "platform/backend/sdl/Painter.h"
#include "platform/ui/Geometry.h"

namespace sdl {

// A page curl drawn as a sheet folding away: the fold line runs across the page at right
// angles to its diagonal and sweeps from the bottom right corner to the top left one. Behind
// the fold the page is gone (what lies under it shows, darkened along the fold); the part
// beyond the fold is turned over onto the page, its back showing, shaded towards the fold.
// Every piece is a convex polygon in the page's own coordinates with its texture places.
struct PageCurlPieces {
    std::vector<ShapePoint> flat;   // the page still lying flat (textured)
    std::vector<ShapePoint> flap;   // the turned-over part, at its turned place (textured, shaded)
    std::vector<ShapePoint> shadow; // the shade along the fold on what shows under the page (colour only)
    std::vector<ShapePoint> back;   // the flap's back, a pale sheet over it (colour only)
};

// The pieces when the fold has swept `amount` of the way (0: the page lies flat, 1: gone).
// Everything is clipped to the page.
PageCurlPieces pageCurlPieces(const ui::Rect& page, double amount);

} // namespace sdl
