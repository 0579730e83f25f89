/*
 * Turns HTML text into a litehtml document, lays it out and answers for its height, anchors, text
 * and pixels. The constructor parses and styles the page, with PageContainer serving the engine's
 * requests for fonts and measurements. Heights, anchors and drawing depend on a layout done
 * before, while the text needs only the parsed tree. Drawing goes through a cairo surface, whose
 * premultiplied pixels are then copied out with straight alpha.
 */
#include "platform/web/HtmlPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <litehtml.h>
#include <litehtml/el_comment.h>
#include <litehtml/el_script.h>
#include <litehtml/el_style.h>

#include "platform/web/DefaultStyleSheet.h"
#include "platform/web/PageContainer.h"

namespace web {

namespace {

// Pictures larger than this many pixels on a side are not drawn (a broken size, not a page).
constexpr int kLargestSide = 16384;

// The name is pasted into CSS selectors by anchorOffset, so a quote, bracket or space in it would
// change what the selector means.
bool isAnchorName(std::string_view name)
{
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The top of an anchor. An empty element (the usual `<a name="x"></a>`) takes no place of its
// own; what follows it in the page does.
int anchorTop(litehtml::element::ptr element)
{
    // Each turn moves to the next sibling or up to the parent, never back, so the walk ends at the
    // root at the latest.
    while (element) {
        const litehtml::position place = element->get_placement();
        if (!element->skip() && (place.width > 0 || place.height > 0)) return place.y;
        auto parent = element->parent();
        if (!parent) return place.y;
        litehtml::element::ptr next;
        const int count = static_cast<int>(parent->get_children_count());
        // Stops one short of the end, so a last child finds no next sibling and falls through to
        // the parent.
        for (int i = 0; i + 1 < count; ++i) {
            if (parent->get_child(i) == element) {
                next = parent->get_child(i + 1);
                break;
            }
        }
        if (next) {
            element = next;
            continue;
        }
        // The last of its parent: it sits at the parent's end.
        const litehtml::position outer = parent->get_placement();
        if (!parent->skip() && (outer.width > 0 || outer.height > 0)) return outer.bottom();
        element = parent;
    }
    return 0;
}

bool startsLine(litehtml::style_display display)
{
    // Table cells count as inline here, so that the cells of a row share one line of text;
    // collectText puts a space before each.
    switch (display) {
    case litehtml::display_inline:
    case litehtml::display_inline_block:
    case litehtml::display_inline_table:
    case litehtml::display_inline_text:
    case litehtml::display_table_cell: return false;
    default: return true;
    }
}

// Gathers the text depth first, with more line breaks and spaces than needed, and leaves the
// cleaning to tidyLines. Two paragraphs "a" and "b" side by side give "\na\n\nb\n", which ends as
// "a" and "b" on two lines.
void collectText(const litehtml::element::ptr& element, std::string& out)
{
    if (!element || element->get_display() == litehtml::display_none) return;
    // A page's own rules can give scripts and styles a visible display, so their type is checked
    // too.
    if (dynamic_cast<litehtml::el_comment*>(element.get()) || dynamic_cast<litehtml::el_script*>(element.get()) ||
        dynamic_cast<litehtml::el_style*>(element.get()))
        return;
    const std::size_t count = element->get_children_count();
    if (count == 0) {
        // A br has no text of its own to collect, so its tag name decides.
        const char* tag = element->get_tagName();
        if (tag && std::string_view(tag) == "br") {
            out += '\n';
            return;
        }
        litehtml::tstring text;
        element->get_text(text);
        // Line ends in the source are white space, except where the page keeps them.
        const auto keep = element->get_white_space();
        if (keep != litehtml::white_space_pre && keep != litehtml::white_space_pre_wrap &&
            keep != litehtml::white_space_pre_line)
            std::replace(text.begin(), text.end(), '\n', ' ');
        out += text;
        return;
    }
    const bool block = startsLine(element->get_display());
    if (block) out += '\n';
    if (element->get_display() == litehtml::display_table_cell) out += ' ';
    for (std::size_t i = 0; i < count; ++i) collectText(element->get_child(static_cast<int>(i)), out);
    if (block) out += '\n';
}

// Each line with its runs of white space as one space and trimmed; empty lines dropped.
std::string tidyLines(const std::string& raw)
{
    std::istringstream lines(raw);
    std::string line, out;
    while (std::getline(lines, line)) {
        std::string tidy;
        bool space = false;
        for (const char c : line) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                // A space is only noted here and written before the next visible character.
                // Leading and trailing runs therefore vanish: "  a \t b " becomes "a b".
                space = !tidy.empty();
                continue;
            }
            if (space) tidy += ' ';
            space = false;
            tidy += c;
        }
        if (tidy.empty()) continue;
        if (!out.empty()) out += '\n';
        out += tidy;
    }
    return out;
}

// Undoes cairo's premultiplying. Adding a / 2 rounds to nearest: with alpha 128 a stored 64 gives
// (16320 + 64) / 128 = 128. Alpha 0 returns early, as it would divide by zero, and the cap keeps a
// channel from spilling into its neighbour.
std::uint32_t straightAlpha(std::uint32_t premultiplied)
{
    const std::uint32_t a = premultiplied >> 24;
    if (a == 0) return 0;
    if (a == 255) return premultiplied;
    const auto channel = [&](int shift) {
        const std::uint32_t c = (premultiplied >> shift) & 0xFF;
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

// Members are destroyed in reverse order, so the document goes before the context it was created
// with.
struct HtmlPage::Document {
    litehtml::context context;
    litehtml::document::ptr document;
};

// The container and the master style sheet must be ready before createFromUTF8, which calls the
// container and applies styles while it builds the tree. The text is copied because the engine
// needs a terminating zero, which a string_view does not promise.
HtmlPage::HtmlPage(std::string_view html)
    : container_(std::make_unique<PageContainer>()), document_(std::make_unique<Document>())
{
    document_->context.load_master_stylesheet(kDefaultStyleSheet);
    const std::string text(html);
    document_->document = litehtml::document::createFromUTF8(text.c_str(), container_.get(), &document_->context);
}

HtmlPage::~HtmlPage()
{
    // The document's fonts go back through the container, so it goes first.
    document_.reset();
}

// A width below 1 becomes 1, which keeps 0 free to mean "not laid out yet". The viewport is set
// first, since the engine asks the container for it while rendering.
void HtmlPage::layout(int width)
{
    width = std::max(width, 1);
    if (width == layoutWidth_ || !document_->document) return;
    container_->setViewport(width, 0);
    document_->document->render(width);
    layoutWidth_ = width;
}

int HtmlPage::contentHeight() const
{
    return layoutWidth_ > 0 && document_->document ? document_->document->height() : 0;
}

std::optional<int> HtmlPage::anchorOffset(std::string_view anchor) const
{
    if (!isAnchorName(anchor) || layoutWidth_ == 0 || !document_->document) return std::nullopt;
    const auto root = document_->document->root();
    if (!root) return std::nullopt;
    const std::string name(anchor);
    // An id wins over a name when both match.
    auto element = root->select_one("#" + name);
    if (!element) element = root->select_one("[name=\"" + name + "\"]");
    if (!element) return std::nullopt;
    return anchorTop(element);
}

std::string HtmlPage::text() const
{
    if (!document_->document) return {};
    std::string raw;
    collectText(document_->document->root(), raw);
    return tidyLines(raw);
}

// Unusable sizes give an empty picture. A page not laid out, or a surface cairo cannot make, gives
// a fully transparent one of the full size.
Picture HtmlPage::draw(int width, int height, float scrollY, float pixelsPerPoint) const
{
    Picture picture;
    // Written as a negation so that a NaN scale is refused too.
    if (width <= 0 || height <= 0 || !(pixelsPerPoint > 0)) return picture;
    // Rounded up so that a part pixel at the edge is kept: 101 points at 1.5 make 152 pixels.
    // Working in double lets the size check run before the narrowing to int.
    const double pixelWidth = std::ceil(width * double(pixelsPerPoint));
    const double pixelHeight = std::ceil(height * double(pixelsPerPoint));
    if (pixelWidth > kLargestSide || pixelHeight > kLargestSide) return picture;
    picture.width = static_cast<int>(pixelWidth);
    picture.height = static_cast<int>(pixelHeight);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    if (layoutWidth_ == 0 || !document_->document) return picture;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an object even on failure, and it still has to be released.
        cairo_surface_destroy(surface);
        return picture;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    // The width stays the one laid out for, even if the picture's differs; only the height follows
    // the picture.
    container_->setViewport(layoutWidth_, height);
    // Comes after cairo_scale, because the pango context made here takes over the transformation
    // of cr.
    container_->beginDrawing(cr);
    // Scrolling moves by whole points: 120.4 becomes 120, and the page's row 120 lands at the top.
    const int offset = static_cast<int>(std::lround(scrollY));
    const litehtml::position clip(0, 0, width, height);
    document_->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -offset, &clip);
    container_->endDrawing();
    cairo_destroy(cr);

    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = straightAlpha(row[x]);
    }
    cairo_surface_destroy(surface);
    return picture;
}

} // namespace web
