/*
 * Holds the table of themes, with a word, a colour and twenty emoji for each, and renders every
 * theme's icons to separate 80 by 80 pictures. File names come from the theme's word and the
 * icon's position, so reordering a list changes which picture a number stands for.
 */
#include <cstdio>

#include "tools/artgen/Art.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Themes.h"

namespace artgen {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::array<Theme, 4>& themes()
{
    // Chosen to differ in shape and colour, so each icon is told apart at a glance on a small tile.
    static const std::array<Theme, 4> table{{
        {"things", 0x2f80c8,
         {"🔑", "☂️", "💡", "⏰", "📱", "✂️", "🔨", "📚", "✏️", "🕶️",
          "☕", "🎈", "👟", "🎩", "📷", "🧲", "🪑", "🧸", "🎒", "🔦"}},
        {"sports", 0x2e9e4f,
         {"⚽", "🏀", "🏈", "⚾", "🎾", "🤿", "🥏", "🎱", "🏓", "🥌",
          "🏒", "⛳", "🏹", "🥊", "🎳", "⛸️", "🎿", "🏆", "🛹", "🎯"}},
        {"emoticons", 0xf2a516,
         {"😀", "😂", "😍", "😎", "😡", "🤑", "😱", "😴", "😜", "🤔",
          "😇", "🤢", "🥶", "🤠", "🤡", "😷", "🥳", "🤓", "😘", "🤯"}},
        {"halloween", 0x7a3fb0,
         {"🎃", "👻", "🦇", "💀", "🕷️", "🕸️", "🧙", "🧛", "🧟", "🍬",
          "🍭", "🕯️", "🌕", "🐈‍⬛", "🦉", "🧹", "⚰️", "🔮", "😈", "🪦"}},
    }};
    return table;
}

void makeThemeIcons(ImageWriter& out)
{
    for (const Theme& theme : themes()) {
        for (int i = 0; i < iconsPerTheme; ++i) {
            Canvas canvas(80, 80);
            drawIcon(canvas.cr(), theme.emoji[i], canvas.bounds());
            char name[64];
            // The precision passes the word's length, so it need not end in a null character:
            // "things" and 3 give "things03.png".
            std::snprintf(name, sizeof name, "%.*s%02d.png", int(theme.word.size()), theme.word.data(), i);
            out.save(canvas, name);
        }
    }
}

} // namespace artgen
