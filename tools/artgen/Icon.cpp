/*
 * Draws the emoji on a layer of its own, rounded up to whole units, because the shadow is built
 * from the finished layer's alpha before both are painted at the box's corner.
 */
#include "tools/artgen/Icon.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Effects.h"
#include "tools/artgen/Text.h"

namespace artgen {

void drawIcon(cairo_t* cr, std::string_view emoji, const Box& box)
{
    Canvas layer(int(std::ceil(box.w)), int(std::ceil(box.h)));
    double side = std::min(box.w, box.h) * 0.85;
    drawEmoji(layer.cr(), emoji, layer.bounds().centred(side, side));
    double shadowSize = std::min(box.w, box.h) / 40;
    paintWithShadow(cr, layer, box.x, box.y,
                    Shadow{0, shadowSize, std::max(1, int(std::lround(shadowSize))), {0.05, 0.1, 0.2, 0.45}});
}

} // namespace artgen
