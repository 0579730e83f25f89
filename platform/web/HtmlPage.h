#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

class PageContainer;

// A drawn picture: `width` x `height` pixels, rows from the top, each pixel 0xAARRGGBB with
// straight (not premultiplied) alpha. Empty when width or height is 0.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
    }
};

// One HTML page, parsed once and laid out for a width in points (CSS pixels are points), drawn
// with cairo and pango (fonts through fontconfig). The page's own style sheets apply over a
// small default one; images and outside style sheets are not fetched (an image keeps the room
// its attributes give). Any text gives a page: the HTML parser repairs what it cannot read.
// The engine's cost grows with the page's nesting and size without bound: text from outside
// is checked with web::pageOverLimits (PageBudget.h) first. Main thread only.
class HtmlPage {
public:
    explicit HtmlPage(std::string_view html);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Lays the page out for `width` points (again only when the width changed).
    void layout(int width);
    // The width laid out for; 0 before the first layout.
    int layoutWidth() const { return layoutWidth_; }
    // The height of the laid-out page in points.
    int contentHeight() const;
    // The distance from the page's top to the element whose id, or whose name, is `anchor`;
    // none when there is no such element or the name holds other characters than letters,
    // digits, "-" and "_".
    std::optional<int> anchorOffset(std::string_view anchor) const;
    // The text a reader sees: no head, scripts or styles; each block on its own line, runs of
    // white space as one space.
    std::string text() const;
    // Draws the laid-out page from `scrollY` points down into a picture of `width` x `height`
    // points at `pixelsPerPoint` pixels each. What the page does not paint stays transparent.
    Picture draw(int width, int height, float scrollY, float pixelsPerPoint) const;

private:
    struct Document;

    std::unique_ptr<PageContainer> container_;
    std::unique_ptr<Document> document_;
    int layoutWidth_ = 0;
};

} // namespace web
