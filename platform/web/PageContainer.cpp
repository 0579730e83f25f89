/*
 * Serves litehtml as its host: it makes and measures fonts with pango, paints text, markers,
 * backgrounds and borders with cairo, and reports the viewport. Layout measures with one lasting
 * pango context; drawing uses a second, which lives from beginDrawing to endDrawing, and text is
 * skipped outside that span. The engine's clips are kept on a stack and applied afresh to each
 * shape. Images, imported style sheets, links and cursors are accepted and ignored.
 */
#include "platform/web/PageContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace web {

namespace {

constexpr int kDefaultFontSize = 16;
// Reach of a clip on an axis the engine leaves open: set_clip lets it run from -1e7 to 1e7.
constexpr double kUnlimited = 1e7;

void setColor(cairo_t* cr, const litehtml::web_color& color)
{
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

// A CSS family list as pango reads it: names joined by commas, without quotes.
std::string familyList(const char* faceName)
{
    std::string families;
    // A null name reads as an empty one. Quotes are dropped, so "DejaVu Sans", serif becomes
    // DejaVu Sans, serif.
    for (const char* c = faceName ? faceName : ""; *c; ++c) {
        if (*c != '"' && *c != '\'') families += *c;
    }
    // Nothing but spaces and commas names no family, so the general one stands in.
    if (families.find_first_not_of(" ,") == std::string::npos) families = "sans-serif";
    return families;
}

} // namespace

// What a litehtml font handle points to. The metrics are whole numbers because the engine lays out
// in int, and draw_text reads the same values again to place the baseline and lines.
struct PageContainer::Font {
    PangoFontDescription* description = nullptr;
    unsigned decoration = litehtml::font_decoration_none;
    int ascent = 0;
    int descent = 0;
    int xHeight = 0;

    ~Font()
    {
        if (description) pango_font_description_free(description);
    }
};

PageContainer::PageContainer()
{
    // Widths measured once serve every scale: glyph metrics are not rounded to whole pixels.
    fontOptions_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fontOptions_, CAIRO_HINT_METRICS_OFF);
    // The default font map belongs to pango and is not released here; the context made from it is
    // ours.
    measuring_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_font_options(measuring_, fontOptions_);
}

PageContainer::~PageContainer()
{
    // Releases the drawing context if a drawing was left open.
    endDrawing();
    if (measuring_) g_object_unref(measuring_);
    cairo_font_options_destroy(fontOptions_);
}

// Only stores the size. The engine reads it through get_client_rect and get_media_features, so it
// has to be set before rendering or drawing.
void PageContainer::setViewport(int width, int height)
{
    viewportWidth_ = width;
    viewportHeight_ = height;
}

// Expects cr to have its final scale, since the context copies its transformation. Ending an
// earlier drawing first keeps that one's context from leaking.
void PageContainer::beginDrawing(cairo_t* cr)
{
    endDrawing();
    drawing_ = pango_cairo_create_context(cr);
    // The same options as for measuring, so that drawn text keeps the widths the layout was made
    // with.
    pango_cairo_context_set_font_options(drawing_, fontOptions_);
    clips_.clear();
}

// May be called repeatedly: the pointer is cleared, so the context is released once.
void PageContainer::endDrawing()
{
    if (drawing_) g_object_unref(drawing_);
    drawing_ = nullptr;
    clips_.clear();
}

// The caller owns the layout and must g_object_unref it. The -1 has pango read up to the
// terminating zero, and null counts as empty text.
PangoLayout* PageContainer::makeLayout(PangoContext* context, const Font& font, const char* text) const
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, text ? text : "", -1);
    return layout;
}

// Opens a cairo_save that the caller must close with cairo_restore. Cairo can narrow a clip but
// not take back a single one, so the whole stack is rebuilt for each shape and dropped by the
// restore.
void PageContainer::beginShape(cairo_t* cr) const
{
    cairo_save(cr);
    for (const Clip& clip : clips_) {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        // Intersects with the clips before it and clears the path: spans 0 to 100 and 50 to 150
        // leave 50 to 100.
        cairo_clip(cr);
    }
}

// The engine owns the returned font until it passes the handle to delete_font. Metrics come from
// the measuring context, so they do not depend on the scale of a later drawing.
litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm)
{
    auto* font = new Font;
    font->decoration = decoration;
    font->description = pango_font_description_new();
    pango_font_description_set_family(font->description, familyList(faceName).c_str());
    // An absolute size is not scaled by the font map's resolution; it is given in pango units, so
    // 16 pixels are 16 * 1024. Sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(font->description, std::max(size, 1) * static_cast<double>(PANGO_SCALE));
    pango_font_description_set_weight(font->description, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(font->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    PangoFontMetrics* metrics = pango_context_get_metrics(measuring_, font->description, nullptr);
    // Ascent and descent are rounded separately and then summed for the height, so a baseline
    // counted up from the box's bottom by the descent matches the engine's.
    font->ascent = static_cast<int>(std::lround(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    font->descent = static_cast<int>(std::lround(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);

    PangoLayout* x = makeLayout(measuring_, *font, "x");
    PangoRectangle ink;
    pango_layout_get_pixel_extents(x, &ink, nullptr);
    g_object_unref(x);
    // The height of the inked "x" serves as x-height, or half the ascent if the glyph leaves no
    // ink.
    font->xHeight = ink.height > 0 ? ink.height : font->ascent / 2;

    if (fm) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        fm->x_height = font->xHeight;
        // Spaces in decorated text must be drawn as well, or an underline would break between
        // words.
        fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

// Font's destructor frees the pango description; a null handle does nothing.
void PageContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<Font*>(hFont); }

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    const auto* font = reinterpret_cast<const Font*>(hFont);
    if (!font) return 0;
    PangoLayout* layout = makeLayout(measuring_, *font, text);
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    g_object_unref(layout);
    // Rounded up so that the box is not narrower than its text: 30.2 becomes 31.
    return static_cast<int>(std::ceil(width / double(PANGO_SCALE)));
}

// The box in pos comes from the layout, so the text is placed by its baseline and the decoration
// lines span the box's width, not the ink's.
void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    const auto* font = reinterpret_cast<const Font*>(hFont);
    if (!cr || !font || !drawing_) return;
    PangoLayout* layout = makeLayout(drawing_, *font, text);
    // With a box at y 100, 19 high, and a descent of 4, the baseline lies at 115.
    const double baseline = pos.bottom() - font->descent;
    beginShape(cr);
    setColor(cr, color);
    // Pango draws from the layout's top left corner, so the layout's own baseline is subtracted.
    // Text in a substitute font with another ascent still sits on the line.
    cairo_move_to(cr, pos.x, baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE));
    pango_cairo_show_layout(cr, layout);

    // A sixteenth of the font's height, but at least 1: a height of 19 gives about 1.2, one of 32
    // gives 2.
    const double thickness = std::max(1.0, (font->ascent + font->descent) / 16.0);
    const auto line = [&](double y) {
        cairo_rectangle(cr, pos.x, y, pos.width, thickness);
        cairo_fill(cr);
    };
    // The decoration is a set of bits, so one text can get several lines. The underline starts one
    // thickness below the baseline.
    if (font->decoration & litehtml::font_decoration_underline) line(baseline + thickness);
    if (font->decoration & litehtml::font_decoration_linethrough) line(baseline - font->xHeight / 2.0);
    if (font->decoration & litehtml::font_decoration_overline) line(pos.y);
    cairo_restore(cr);
    g_object_unref(layout);
}

// Multiplies before dividing, because 96 / 72 in int would be 1: 12pt gives 16 and 10pt gives 13.
int PageContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int PageContainer::get_default_font_size() const { return kDefaultFontSize; }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return "sans-serif"; }

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr || marker.pos.width <= 0 || marker.pos.height <= 0) return;
    const litehtml::position& p = marker.pos;
    beginShape(cr);
    setColor(cr, marker.color);
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1.0);
        // The radius is half a unit short so that the 1 wide stroke stays in the box: in one 8
        // wide, radius 3.5 plus half the stroke reaches 4.
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0 - 0.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        break;
    // Breaks and does not return, since the save opened by beginShape still has to be restored.
    case litehtml::list_style_type_none: break;
    default: // disc, and any marker the engine leaves to us
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

void PageContainer::load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) {}

// Nothing is loaded, so an image has no size of its own to report.
void PageContainer::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz)
{
    sz.width = 0;
    sz.height = 0;
}

// Paints the colour alone. A fully transparent one is skipped before any cairo state is saved.
void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr || bg.color.alpha == 0) return;
    beginShape(cr);
    setColor(cr, bg.color);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Fills each visible side as a solid strip inside the box, whatever its line style. In a box 50
// high at y 0, a bottom border of 2 starts at y 48. Left and right come last and so cover the
// corners.
void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool)
{
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr) return;
    const auto visible = [](const litehtml::border& side) {
        return side.width > 0 && side.color.alpha > 0 && side.style != litehtml::border_style_none &&
               side.style != litehtml::border_style_hidden;
    };
    const litehtml::position& p = draw_pos;
    beginShape(cr);
    const auto strip = [&](const litehtml::border& side, double x, double y, double w, double h) {
        if (!visible(side)) return;
        setColor(cr, side.color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    strip(borders.top, p.x, p.y, p.width, borders.top.width);
    strip(borders.bottom, p.x, p.bottom() - borders.bottom.width, p.width, borders.bottom.width);
    strip(borders.left, p.x, p.y, borders.left.width, p.height);
    strip(borders.right, p.right() - borders.right.width, p.y, borders.right.width, p.height);
    cairo_restore(cr);
}

void PageContainer::set_caption(const litehtml::tchar_t*) {}

void PageContainer::set_base_url(const litehtml::tchar_t*) {}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

// Upper and lower case go through GLib, which understands UTF-8 and returns a new string, perhaps
// of another length, to be freed with g_free.
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    gchar* changed = nullptr;
    switch (tt) {
    case litehtml::text_transform_uppercase: changed = g_utf8_strup(text.c_str(), -1); break;
    case litehtml::text_transform_lowercase: changed = g_utf8_strdown(text.c_str(), -1); break;
    case litehtml::text_transform_capitalize:
        // Changes only an ASCII letter, since a single byte of a longer UTF-8 character cannot be
        // converted alone.
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return;
    default: return;
    }
    if (changed) {
        text = changed;
        g_free(changed);
    }
}

// The text is left untouched, so an outside style sheet adds no rules.
void PageContainer::import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) {}

// Has no cairo context to work on, so it only records the rectangle for beginShape; rounded
// corners are not followed. With valid_y false, a clip at x 10 and 100 wide limits only the
// columns 10 to 110.
void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x, bool valid_y)
{
    Clip clip{double(pos.x), double(pos.y), double(pos.width), double(pos.height)};
    if (!valid_x) {
        clip.x = -kUnlimited;
        clip.width = 2 * kUnlimited;
    }
    if (!valid_y) {
        clip.y = -kUnlimited;
        clip.height = 2 * kUnlimited;
    }
    clips_.push_back(clip);
}

void PageContainer::del_clip()
{
    // pop_back on an empty vector is undefined, so an unmatched call is ignored.
    if (!clips_.empty()) clips_.pop_back();
}

void PageContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&)
{
    // Null tells the engine to build its own element for the tag.
    return nullptr;
}

// The answers media queries are tested against. HtmlPage::layout sets a viewport height of 0, so
// height queries see 0 during layout.
void PageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = viewportWidth_;
    media.device_height = viewportHeight_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // Agrees with the 96 per inch that pt_to_px uses.
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture = "";
}

} // namespace web
