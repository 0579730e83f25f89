/*
 * Checks what HtmlPage makes of markup: the text a reader sees, the layout for a width, the
 * offsets of anchors and the pixels drawn. Text can be read straight after construction, while
 * heights and anchors need a layout call first and follow the latest width. Drawing takes a size,
 * a scroll offset and a scale, and the tests sample single pixels of the picture it returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/HtmlPage.h"

namespace {

using web::HtmlPage;

// Pixels are packed with alpha in the top eight bits, then red, green and blue: opaque red is
// 0xFFFF0000, whose alpha is 255.
std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

std::string words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "word ";
    return text;
}

struct TextCase {
    const char* name;
    const char* html;
    const char* text;
};

void PrintTo(const TextCase& param, std::ostream* out) { *out << param.name; }

class HtmlPageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HtmlPageTextTest, GivesWhatAReaderSees)
{
    HtmlPage page(GetParam().html);
    EXPECT_EQ(page.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPageTextTest,
    ::testing::Values(
        TextCase{"hidden_parts",
                 "<html><head><title>T</title><style>p{color:red}</style><script>var x=1;</script></head>"
                 "<body><!-- note --><p>Shown</p><noscript>no</noscript></body></html>",
                 "Shown"},
        TextCase{"blocks_and_breaks", "<h1>Top</h1><p>one<br>two</p><div>three <b>bold</b> end</div>",
                 "Top\none\ntwo\nthree bold end"},
        TextCase{"white_space_runs", "<p>  a \n\t  b  </p>", "a b"},
        TextCase{"table_rows", "<table><tr><td>1</td><td>Ann</td><td>900</td></tr><tr><td>2</td><td>Bo</td></tr></table>",
                 "1 Ann 900\n2 Bo"},
        TextCase{"entities", "<p>a &amp; b &lt;c&gt; &mdash;</p>", "a & b <c> \u2014"},
        TextCase{"repaired", "<table><tr><td>unclosed <i>cell", "unclosed cell"},
        TextCase{"plain_text", "ERROR!!!", "ERROR!!!"},
        TextCase{"empty", "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HtmlPageTest, LaysOutForTheWidthAndFindsAnchorsByIdOrName)
{
    HtmlPage page(R"(<body style="margin:0"><div style="height:120px"></div><a name="list"></a>)"
                  R"(<div id="top" style="height:30px">x</div><p>)" +
                  words(200) + "</p></body>");
    EXPECT_EQ(page.layoutWidth(), 0);
    EXPECT_EQ(page.contentHeight(), 0);
    EXPECT_EQ(page.anchorOffset("top"), std::nullopt); // not laid out yet

    page.layout(300);
    EXPECT_EQ(page.layoutWidth(), 300);
    const int wide = page.contentHeight();
    // The empty block's 120 and the next one's 30 make 150, so anything above that comes from the
    // paragraph of words.
    EXPECT_GT(wide, 150);
    EXPECT_EQ(page.anchorOffset("top"), 120);
    EXPECT_EQ(page.anchorOffset("list"), 120);
    EXPECT_EQ(page.anchorOffset("nowhere"), std::nullopt);
    // Names with quotes, brackets or spaces must find nothing instead of upsetting the lookup. A
    // name is given without its hash: "top" is found, "#top" is not.
    for (const char* bad : {"", "top]", "a b", "x\"y", "#top"}) EXPECT_EQ(page.anchorOffset(bad), std::nullopt) << bad;

    page.layout(100); // the long words wrap onto more lines
    EXPECT_GT(page.contentHeight(), wide);
}

TEST(HtmlPageTest, DrawsFromTheScrollOffsetAtTheScaleWithStraightAlpha)
{
    HtmlPage page(R"(<body style="margin:0"><div style="background:#ff0000;height:10px"></div>)"
                  R"(<div style="background:rgba(0,0,255,0.5);height:10px"></div></body>)");
    page.layout(20);

    // A size of 20 by 40 at scale 2 makes 40 by 80 pixels. Pixel row 10 is page row 5, in the red
    // block; row 30 is 15, in the blue one; row 50 is 25, past the page's 20.
    const web::Picture top = page.draw(20, 40, 0, 2.0f);
    ASSERT_EQ(top.width, 40);
    ASSERT_EQ(top.height, 80);
    EXPECT_EQ(top.pixel(10, 10), 0xFFFF0000u);
    const std::uint32_t blue = top.pixel(10, 30);
    EXPECT_NEAR(static_cast<int>(alphaOf(blue)), 128, 1);
    EXPECT_EQ(blue & 0x00FFFFFFu, 0x0000FFu); // not darkened by premultiplying
    EXPECT_EQ(top.pixel(10, 50), 0u);         // below the page: nothing

    // Drawn from 10 down, pixel row 0 is page row 10, where blue begins, and row 30 is 15 + 10 =
    // 25, past the end.
    const web::Picture scrolled = page.draw(20, 40, 10, 2.0f);
    EXPECT_EQ(scrolled.pixel(10, 0) & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(scrolled.pixel(10, 30), 0u);
}

TEST(HtmlPageTest, TextIsPaintedInItsColour)
{
    HtmlPage page(R"(<body style="margin:0;color:#00ff00;font-size:20px">MMMM</body>)");
    page.layout(100);
    const web::Picture picture = page.draw(100, 30, 0, 1.0f);
    int green = 0;
    // Adds one for each nearly opaque pixel of pure green; the fainter ones at the edges of the
    // letters are left out.
    for (const std::uint32_t p : picture.pixels) green += alphaOf(p) > 200 && (p & 0x00FFFFFFu) == 0x00FF00u;
    EXPECT_GT(green, 40);
}

TEST(HtmlPageTest, NoPictureWithoutSizeOrLayout)
{
    HtmlPage page("<p>x</p>");
    EXPECT_TRUE(page.draw(0, 10, 0, 1).empty());
    EXPECT_TRUE(page.draw(10, 10, 0, 0).empty());
    // A size without a layout is not an empty picture: it has its 10 * 10 pixels, all transparent.
    const web::Picture unlaid = page.draw(10, 10, 0, 1);
    ASSERT_EQ(unlaid.pixels.size(), 100u);
    for (const std::uint32_t p : unlaid.pixels) EXPECT_EQ(p, 0u);
}

TEST(HtmlPageTest, BytesThatAreNotUtf8StillGiveAPage)
{
    // 0xff and 0xfe occur nowhere in UTF-8, and 0x80 is a continuation byte with nothing before it
    // to continue. What becomes of them is left open; the text on both sides must survive.
    HtmlPage page(std::string("<p>ok ") + "\xff\xfe\x80" + " end</p>");
    page.layout(200);
    EXPECT_GT(page.contentHeight(), 0);
    EXPECT_NE(page.text().find("ok"), std::string::npos);
    EXPECT_NE(page.text().find("end"), std::string::npos);
}

} // namespace
