#include <numbers>
#include <string_view>

#include "tools/artgen/Art.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Logo.h"
#include "tools/artgen/Random.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"

namespace artgen {

namespace {

// Menu and game background: a calm blue gradient with faint tilted tile shapes and a glow at
// the top. Its mid-tones keep white labels and the light board readable on it.
void drawBackground(ImageWriter& out, int width, int height, const char* name)
{
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    Box all = canvas.bounds();
    setVerticalGradient(cr, all, rgb(0x5fb6e6), rgb(0x2d5fa8));
    cairo_paint(cr);

    setRadialGradient(cr, width / 2.0, 0, height * 0.6,
                      {{0.0, withAlpha({1, 1, 1}, 0.25)}, {1.0, withAlpha({1, 1, 1}, 0.0)}});
    cairo_paint(cr);

    double cell = width / 8.0;
    Random random(7);
    for (int row = 0; row * cell < height + cell; ++row) {
        double y = row * cell;
        for (double x = row % 2 == 0 ? 0 : cell / 2; x < width + cell; x += cell) {
            double side = cell * random.uniform(0.35, 0.55);
            SavedState saved(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, random.uniform(-0.4, 0.4));
            roundedRect(cr, {-side / 2, -side / 2, side, side}, side * 0.22);
            setColor(cr, withAlpha({1, 1, 1}, random.uniform(0.03, 0.07)));
            cairo_fill(cr);
        }
    }
    out.save(canvas, name);
}

void drawTitle(ImageWriter& out)
{
    Canvas layer(560, 180);
    cairo_t* cr = layer.cr();
    Box tiles = drawLetterTiles(cr, "TAVRO", {16, 6, 528, 112});
    drawEditionBadge(cr, "Lite", {tiles.cx() - 84, 122, 168, 54}, rgb(0x38b000));
    Canvas canvas(560, 180);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 4, 3, {0, 0, 0.1, 0.45}});
    out.save(canvas, "title.png");
}

// The hint balloon: white rounded body with a tail at the bottom left, empty inside.
void drawBalloon(ImageWriter& out)
{
    Canvas layer(400, 160);
    cairo_t* cr = layer.cr();
    Box body{6, 6, 388, 116};
    constexpr double r = 34;
    double pi = std::numbers::pi;
    // One outline, the tail included, so the border runs around the tail without a seam.
    cairo_new_sub_path(cr);
    cairo_arc(cr, body.right() - r, body.y + r, r, -pi / 2, 0);
    cairo_arc(cr, body.right() - r, body.bottom() - r, r, 0, pi / 2);
    cairo_line_to(cr, 116, body.bottom());
    cairo_line_to(cr, 50, 152);
    cairo_line_to(cr, 70, body.bottom());
    cairo_arc(cr, body.x + r, body.bottom() - r, r, pi / 2, pi);
    cairo_arc(cr, body.x + r, body.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
    setColor(cr, rgb(0x2d5fa8));
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, body, rgb(0xffffff), rgb(0xeaf2fa));
    cairo_fill(cr);
    Canvas canvas(400, 160);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 3, 2, {0, 0, 0, 0.3}});
    out.save(canvas, "balloon.png");
}

void drawSparkle(cairo_t* cr, double x, double y, double r, Color c)
{
    star(cr, x, y, r, r * 0.3, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

// The full-edition panel: the game's word mark at the top, a lighter text area in the middle
// (y 176..476) and room for a button or countdown below it (y 496..612).
void drawPromo(ImageWriter& out)
{
    Canvas layer(560, 640);
    cairo_t* cr = layer.cr();
    Box panel{6, 6, 548, 624};
    roundedRect(cr, panel, 40);
    setVerticalGradient(cr, panel, rgb(0x24466e), rgb(0x12243d));
    cairo_fill(cr);
    roundedRect(cr, panel.inset(3), 37);
    setColor(cr, rgb(0xffc400));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    Random random(11);
    for (int i = 0; i < 18; ++i) {
        double x = random.uniform(30, 530), y = random.uniform(24, 160);
        drawSparkle(cr, x, y, random.uniform(4, 10), withAlpha(rgb(0xfff3a0), random.uniform(0.4, 0.9)));
    }
    drawLetterTiles(cr, "TAVRO", {40, 34, 480, 96});
    TextStyle caption;
    caption.maxSize = 30;
    caption.fill = rgb(0xffd95a);
    caption.shadow = withAlpha({0, 0, 0}, 0.5);
    drawText(cr, "the full game", {60, 136, 440, 32}, caption);

    Box textArea{36, 176, 488, 300};
    roundedRect(cr, textArea, 26);
    setColor(cr, withAlpha({1, 1, 1}, 0.12));
    fillAndStroke(cr, withAlpha({1, 1, 1}, 0.25), 2);

    const std::string_view corners[] = {"🎃", "⚽", "😀", "🔑"};
    const Box spots[] = {{22, 540, 64, 64}, {96, 556, 48, 48}, {416, 556, 48, 48}, {474, 540, 64, 64}};
    for (int i = 0; i < 4; ++i)
        drawIcon(cr, corners[i], spots[i]);

    Canvas canvas(560, 640);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 4, 3, {0, 0, 0, 0.4}});
    out.save(canvas, "promo.png");
}

// Game-over and generic panel: a light, warm rounded card for dark text.
void drawPanel(ImageWriter& out)
{
    Canvas layer(560, 560);
    cairo_t* cr = layer.cr();
    Box panel{6, 6, 548, 544};
    roundedRect(cr, panel, 40);
    setVerticalGradient(cr, panel, rgb(0xfffaf0), rgb(0xf1e2c6));
    cairo_fill(cr);
    roundedRect(cr, panel.inset(3), 37);
    setColor(cr, rgb(0xd08c2a));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundedRect(cr, panel.inset(12), 30);
    setColor(cr, rgb(0xd08c2a, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Canvas canvas(560, 560);
    paintWithShadow(canvas.cr(), layer, 0, 0, Shadow{0, 4, 3, {0, 0, 0, 0.4}});
    out.save(canvas, "panel.png");
}

} // namespace

void makeScreenArt(ImageWriter& out)
{
    drawBackground(out, 640, 1136, "background.png");
    drawBackground(out, 1536, 2048, "background-iPad.png");
    drawTitle(out);
    drawBalloon(out);
    drawPromo(out);
    drawPanel(out);
}

} // namespace artgen
