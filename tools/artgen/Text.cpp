/*
 * Fits, measures and draws single lines of text, and draws emoji as scaled pictures. Text is laid
 * out by Pango, sized from a trial measurement and painted as outlines, so it can carry a shadow,
 * a border and a gradient. Measuring and drawing share the same fitting step and therefore agree
 * on the size. Emoji take another route: they are painted on a scratch canvas, measured by their
 * visible pixels and then copied to the target at the right scale.
 */
#include "tools/artgen/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

// Used both to request the font and to compare with the family Pango reports, so it must match
// that name exactly.
constexpr char emojiFamily[] = "Noto Color Emoji";

// A layout is a GObject and is released by dropping its reference. Owning it through a unique_ptr
// also covers the paths that throw.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

// A layout for the context with unhinted outlines and metrics, so the drawing scales smoothly
// and does not depend on the pixel grid.
LayoutPtr makeLayout(cairo_t* cr, std::string_view text)
{
    LayoutPtr layout(pango_cairo_create_layout(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    // The layout has to be told that its context changed, or it could go on using results from the
    // old options.
    pango_layout_context_changed(layout.get());
    // The length is passed in bytes because a string_view need not end in a null character.
    pango_layout_set_text(layout.get(), text.data(), int(text.size()));
    return layout;
}

void setFont(PangoLayout* layout, const std::string& family, bool bold, bool condensed, double size)
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_stretch(font, condensed ? PANGO_STRETCH_CONDENSED : PANGO_STRETCH_NORMAL);
    // An absolute size is in device units rather than points, so the font resolution does not
    // affect it. Pango counts in fractions of PANGO_SCALE.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
}

// The ink's position is relative to the layout's origin and is often not zero, so callers must
// take x and y into account as well as the size.
Box inkBox(PangoLayout* layout)
{
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    return {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
            double(ink.height) / PANGO_SCALE};
}

// Sizes the layout's font so its ink fits `box` (at most the style's maxSize) and returns its
// ink box.
Box fitLayout(PangoLayout* layout, const TextStyle& style, const Box& box)
{
    // Ink grows in proportion to the font size, so one trial is enough. If the ink is 250 by 70 at
    // size 100 and the box is 200 by 70 with maxSize 200, the size is the least of 200, 80 and
    // 100, which is 80.
    constexpr double probe = 100;
    setFont(layout, style.family, style.bold, style.condensed, probe);
    Box ink = inkBox(layout);
    // Empty or blank text has no ink, and the divisions below would have a zero divisor.
    if (ink.w <= 0 || ink.h <= 0)
        throw std::runtime_error("text has no ink: \"" + std::string(pango_layout_get_text(layout)) + "\"");
    double size = std::min({style.maxSize, probe * box.w / ink.w, probe * box.h / ink.h});
    setFont(layout, style.family, style.bold, style.condensed, size);
    // Measured again at the final size rather than scaled from the trial.
    return inkBox(layout);
}

// Every run of the layout must come from the emoji font, else the picture would show a
// fallback glyph from another font.
void requireEmojiFont(PangoLayout* layout, std::string_view emoji)
{
    if (pango_layout_get_unknown_glyphs_count(layout) > 0)
        throw std::runtime_error("no glyph for emoji \"" + std::string(emoji) + "\"");
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        // A null run marks the end of a line. In a do-while loop `continue` goes to the condition,
        // so the iterator still advances.
        if (run == nullptr)
            continue;
        PangoFontDescription* font = pango_font_describe(run->item->analysis.font);
        // Copied into a string because the description owns the name and is freed on the next
        // line.
        std::string family = pango_font_description_get_family(font);
        pango_font_description_free(font);
        if (family != emojiFamily) {
            // The iterator has no owning wrapper, so it must be freed before the throw as well as
            // after the loop.
            pango_layout_iter_free(iter);
            throw std::runtime_error("emoji \"" + std::string(emoji) + "\" drawn from font " + family);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

// Bounds, in units, of the pixels of the canvas that are not (almost) transparent.
Box visibleBounds(const Canvas& canvas)
{
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    // The bounds start inside out, so the first visible pixel sets all four. Right and bottom are
    // exclusive: visible columns 10 to 19 give left 10, right 20 and width 10. With no visible
    // pixel, right stays 0.
    int left = canvas.pixelWidth(), top = canvas.pixelHeight(), right = 0, bottom = 0;
    for (int y = 0; y < canvas.pixelHeight(); ++y) {
        // Rows are `stride` bytes apart, which may be more than their pixels take up. Alpha is
        // read from the top byte of each 32-bit pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.pixelWidth(); ++x) {
            if ((row[x] >> 24) > 8) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right <= left)
        return {};
    // Pixel positions are divided by the canvas's scale to give units.
    const double k = canvas.pixelsPerUnit();
    return {left / k, top / k, (right - left) / k, (bottom - top) / k};
}

} // namespace

Box measureText(cairo_t* cr, std::string_view text, const Box& box, const TextStyle& style)
{
    LayoutPtr layout = makeLayout(cr, text);
    Box ink = fitLayout(layout.get(), style, box);
    return box.centred(ink.w, ink.h);
}

Box drawText(cairo_t* cr, std::string_view text, const Box& box, const TextStyle& style)
{
    SavedState saved(cr);
    LayoutPtr layout = makeLayout(cr, text);
    Box ink = fitLayout(layout.get(), style, box);
    // Moves the layout's origin so that the ink's centre falls on the box's centre. With the box
    // centred at 100 and ink from 4 to 84 (centre 44), x is 56 and the ink is drawn from 60 to
    // 140.
    double x = box.cx() - ink.cx();
    double y = box.cy() - ink.cy();
    Box drawn{x + ink.x, y + ink.y, ink.w, ink.h};

    // The shadow is painted first so the text covers it, and it includes the outline's width so
    // that it has the same silhouette.
    if (style.shadow) {
        cairo_move_to(cr, x + style.shadowOffset, y + style.shadowOffset);
        pango_cairo_layout_path(cr, layout.get());
        setColor(cr, *style.shadow);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout.get());
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        // A stroke is centred on the path and the fill then covers its inner half, so the line is
        // twice as wide: an outline of 3 needs a line of 6.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        // Round joins keep sharp corners of letters from growing long spikes.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    if (style.fillBottom)
        setVerticalGradient(cr, drawn, style.fill, *style.fillBottom);
    else
        setColor(cr, style.fill);
    cairo_fill(cr);
    // This is the ink of the letters alone; the outline and shadow extend beyond it.
    return drawn;
}

void drawEmoji(cairo_t* cr, std::string_view emoji, const Box& box)
{
    // The font's own extents of a colour glyph include the bitmap's empty margins, so the
    // emoji is first drawn at the size of the font's bitmaps, its visible pixels measured, and
    // then scaled so those pixels fill the box.
    constexpr double nativeSize = 109;
    // At a pixel to a unit whatever the picture's scale: the font's bitmaps are this size.
    Canvas scratch(int(nativeSize * 2), int(nativeSize * 2), 1);
    LayoutPtr layout = makeLayout(scratch.cr(), emoji);
    setFont(layout.get(), emojiFamily, false, false, nativeSize);
    // Checked before anything is drawn, so a fallback glyph never reaches the picture.
    requireEmojiFont(layout.get(), emoji);
    Box ink = inkBox(layout.get());
    // Centres the ink on the scratch canvas, which is twice the nominal size, to leave a margin on
    // all sides.
    cairo_move_to(scratch.cr(), nativeSize - ink.cx(), nativeSize - ink.cy());
    // Shows the glyphs instead of tracing a path, because an outline could not carry their
    // colours.
    pango_cairo_show_layout(scratch.cr(), layout.get());
    Box visible = visibleBounds(scratch);
    // Pixels that touch an edge of the scratch canvas may have been cut off there, so touching
    // counts as too large.
    if (visible.w <= 0 || visible.x <= 0 || visible.y <= 0 || visible.right() >= scratch.width() ||
        visible.bottom() >= scratch.height())
        throw std::runtime_error("emoji \"" + std::string(emoji) + "\" draws nothing or too large");

    SavedState saved(cr);
    // One factor for both axes keeps the aspect: visible pixels of 100 by 50 in an 80 by 80 box
    // get 0.8 and end up 80 by 40.
    double scale = std::min(box.w / visible.w, box.h / visible.h);
    // The translation comes before the scaling, so the visible centre is multiplied by the scale
    // here to land on the box's centre.
    cairo_translate(cr, box.cx() - visible.cx() * scale, box.cy() - visible.cy() * scale);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, scratch.surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface is the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

} // namespace artgen
