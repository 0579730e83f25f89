#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/Art.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Text.h"
#include "tools/artgen/Themes.h"

namespace artgen {

const std::array<Theme, 4>& themes()
{
    // Chosen to differ in shape and colour, so each icon is told apart at a glance on a small tile.
    static const std::array<Theme, 4> table{{
        {"things", "Things", 0x2f80c8,
         {"🔑", "☂️", "💡", "⏰", "📱", "✂️", "🔨", "📚", "✏️", "🕶️",
          "☕", "🎈", "👟", "🎩", "📷", "🧲", "🪑", "🧸", "🎒", "🔦"}},
        {"sports", "Sports", 0x2e9e4f,
         {"⚽", "🏀", "🏈", "⚾", "🎾", "🤿", "🥏", "🎱", "🏓", "🥌",
          "🏒", "⛳", "🏹", "🥊", "🎳", "⛸️", "🎿", "🏆", "🛹", "🎯"}},
        {"emoticons", "Emoticons", 0xf2a516,
         {"😀", "😂", "😍", "😎", "😡", "🤑", "😱", "😴", "😜", "🤔",
          "😇", "🤢", "🥶", "🤠", "🤡", "😷", "🥳", "🤓", "😘", "🤯"}},
        {"halloween", "Halloween", 0x7a3fb0,
         {"🎃", "👻", "🦇", "💀", "🕷️", "🕸️", "🧙", "🧛", "🧟", "🍬",
          "🍭", "🕯️", "🌕", "🐈‍⬛", "🦉", "🧹", "⚰️", "🔮", "😈", "🪦"}},
    }};
    return table;
}

void drawThemeIcon(cairo_t* cr, std::string_view emoji, const Box& box)
{
    int w = int(std::ceil(box.w));
    int h = int(std::ceil(box.h));
    Canvas layer(w, h);
    double side = std::min(box.w, box.h) * 0.85;
    drawEmoji(layer.cr(), emoji, layer.bounds().centred(side, side));
    double shadowSize = std::min(box.w, box.h) / 40;
    paintWithShadow(cr, layer, box.x, box.y,
                    Shadow{0, shadowSize, std::max(1, int(std::lround(shadowSize))), {0.05, 0.1, 0.2, 0.45}});
}

void makeThemeIcons(ImageWriter& out)
{
    for (const Theme& theme : themes()) {
        for (int i = 0; i < iconsPerTheme; ++i) {
            Canvas canvas(80, 80);
            drawThemeIcon(canvas.cr(), theme.emoji[i], canvas.bounds());
            char name[64];
            std::snprintf(name, sizeof name, "%.*s%02d.png", int(theme.word.size()), theme.word.data(), i);
            out.save(canvas, name);
        }
    }
}

} // namespace artgen
