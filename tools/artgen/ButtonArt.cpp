#include <numbers>

#include "tools/artgen/Art.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"

namespace artgen {

namespace {

const Color roundButton = rgb(0x1b9aaa);
const Color menuButton = rgb(0xff8c1a);
const Color socialButton = rgb(0x3b5998);

// A round glossy button with a soft shadow; `symbol` draws the white sign on it.
template <typename Symbol>
void drawRoundButton(ImageWriter& out, const char* name, Symbol symbol)
{
    Canvas layer(88, 88);
    cairo_t* cr = layer.cr();
    glossyCircle(cr, 44, 43, 39, roundButton, 3);
    {
        // The sign: white with a dark edge, drawn from a path.
        SavedState saved(cr);
        symbol(cr);
    }
    Canvas canvas(88, 88);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 2, 2, {0, 0, 0, 0.4}});
    out.save(canvas, name);
}

void fillSign(cairo_t* cr)
{
    setColor(cr, darker(roundButton, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

void strokeSign(cairo_t* cr, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, darker(roundButton, 0.55));
    cairo_set_line_width(cr, width + 3);
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void speaker(cairo_t* cr)
{
    cairo_move_to(cr, 20, 35);
    cairo_line_to(cr, 30, 35);
    cairo_line_to(cr, 44, 23);
    cairo_line_to(cr, 44, 63);
    cairo_line_to(cr, 30, 51);
    cairo_line_to(cr, 20, 51);
    cairo_close_path(cr);
    fillSign(cr);
}

void soundOn(cairo_t* cr)
{
    speaker(cr);
    for (double r : {10.0, 19.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 45, 43, r, -std::numbers::pi / 4, std::numbers::pi / 4);
        strokeSign(cr, 4.5);
    }
}

void soundOff(cairo_t* cr)
{
    speaker(cr);
    cairo_move_to(cr, 52, 34);
    cairo_line_to(cr, 68, 52);
    cairo_move_to(cr, 68, 34);
    cairo_line_to(cr, 52, 52);
    strokeSign(cr, 5);
}

void pauseSign(cairo_t* cr)
{
    roundedRect(cr, {29, 25, 11, 36}, 3);
    roundedRect(cr, {48, 25, 11, 36}, 3);
    fillSign(cr);
}

void drawMenuButton(ImageWriter& out, bool pressed)
{
    Canvas layer(440, 96);
    cairo_t* cr = layer.cr();
    Box body{4, 4, 432, 86};
    if (!pressed) {
        glossyRoundedRect(cr, body, 43, menuButton, 4);
    } else {
        // Pressed: darker, lit from below, no gloss, as if pushed in.
        Color base = darker(menuButton, 0.18);
        roundedRect(cr, body, 43);
        setVerticalGradient(cr, body, darker(base, 0.2), lighter(base, 0.1));
        cairo_fill(cr);
        roundedRect(cr, body.inset(2), 41);
        setColor(cr, darker(base, 0.4));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    Canvas canvas(440, 96);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, pressed ? 1.0 : 3.0, 2, {0, 0, 0, 0.35}});
    out.save(canvas, pressed ? "menu_button_pressed.png" : "menu_button.png");
}

// The social network's login button in the menu's glossy style, in the network's blue, at the
// login button's own size (218 x 46 points); its title is drawn over it.
void drawSocialLoginButton(ImageWriter& out)
{
    Canvas layer(436, 92);
    glossyRoundedRect(layer.cr(), {4, 4, 428, 82}, 41, socialButton, 4);
    Canvas canvas(436, 92);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 3, 2, {0, 0, 0, 0.35}});
    out.save(canvas, "social_login_button.png");
}

// The more-games button, 52 points square: on a tablet it is shown at twice the size 40 points
// above the screen's bottom edge with its 20 points of hopping room, so it must stay below 60
// points to keep clear of the edge. Drawn on a 120 pixel grid and scaled down.
void drawAppFinder(ImageWriter& out)
{
    constexpr int size = 104;
    Canvas layer(size, size);
    cairo_t* cr = layer.cr();
    cairo_scale(cr, size / 120.0, size / 120.0);
    glossyCircle(cr, 60, 58, 54, rgb(0xe63946), 4);
    drawEmoji(cr, "🎁", {30, 14, 60, 60});
    Box label{14, 76, 92, 32};
    glossyRoundedRect(cr, label, 16, rgb(0xffc400), 2.5);
    TextStyle text;
    text.maxSize = 24;
    text.fill = rgb(0x7a2a00);
    drawText(cr, "More", label.inset(5), text);
    Canvas canvas(size, size);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 2, 2, {0, 0, 0, 0.4}});
    out.save(canvas, "AppFinder.png");
}

} // namespace

void makeButtonArt(ImageWriter& out)
{
    drawRoundButton(out, "sound_on.png", soundOn);
    drawRoundButton(out, "sound_off.png", soundOff);
    drawRoundButton(out, "pause.png", pauseSign);
    drawMenuButton(out, false);
    drawMenuButton(out, true);
    drawAppFinder(out);
    drawSocialLoginButton(out);

    Canvas lock(80, 80);
    drawIcon(lock.cr(), "🔒", lock.bounds());
    out.save(lock, "lock.png");
}

} // namespace artgen
