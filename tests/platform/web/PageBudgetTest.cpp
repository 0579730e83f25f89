/*
 * Checks the limits on a page's bytes, depth and nodes, and the two ways of counting against them.
 * scanPageText estimates the cost from the markup alone and stops once a bound is passed, while
 * measureParsedPage counts the tree the parser builds. pageOverLimits gives nothing for a page
 * within the limits and otherwise a message naming the bound. The tests try deep pages, an
 * ordinary long table, pages on either side of a bound, and odd shapes for which the scan must
 * count at least as much as the tree holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/PageBudget.h"

namespace {

using web::PageLimit;
using web::PageLimits;

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A top list as the scores service writes it: a table of `rows` rows, one tag a line.
std::string scoresPage(int rows)
{
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n  <title>Top</title>\n"
                       "  <style>td { padding: 2px } .me { background: #ffd }</style>\n</head>\n<body>\n"
                       "  <h2>Top list</h2>\n  <table>\n";
    for (int i = 0; i < rows; ++i) {
        // The class goes to the row with i == 7, the one numbered 8, so a page of seven rows or
        // fewer has no such row.
        page += "    <tr" + std::string(i == 7 ? " class=\"me\"" : "") + ">\n";
        page += "      <td>" + std::to_string(i + 1) + ".</td>\n";
        page += "      <td><b>Player " + std::to_string(i) + "</b> <i>(FR)</i></td>\n";
        page += "      <td align=\"right\">" + std::to_string(100000 - i * 37) + "</td>\n";
        page += "    </tr>\n";
    }
    return page + "  </table>\n  <p><a href=\"#top\">Back to the top</a></p>\n</body>\n</html>\n";
}

struct NestingCase {
    const char* kind;
    int levels;
};

// The test framework prints a parameter through this, so a failure names the case, such as
// div_1000, and not its raw bytes.
void PrintTo(const NestingCase& param, std::ostream* out) { *out << param.kind << "_" << param.levels; }

std::string nestedPage(const NestingCase& nesting)
{
    const std::string kind = nesting.kind;
    if (kind == "div") return repeat("<div>", nesting.levels) + "x" + repeat("</div>", nesting.levels);
    if (kind == "i") return repeat("<i>", nesting.levels) + "x" + repeat("</i>", nesting.levels);
    return repeat("<div>", nesting.levels) + "x"; // never closed
}

class PageNestingTest : public ::testing::TestWithParam<NestingCase> {};

// Every deep page is refused, and the look at it stops within the bound: it reads no further
// than the tags of the bound's depth, or nothing at all when the size alone is over.
TEST_P(PageNestingTest, IsRefusedWithinTheBound)
{
    const PageLimits limits;
    const std::string page = nestedPage(GetParam());
    const web::PageCost cost = web::scanPageText(page, limits);
    ASSERT_NE(cost.exceeded, PageLimit::None);
    // A scan stops on the item that breaks a bound, so its counts may stand one past the bound and
    // no further.
    EXPECT_LE(cost.depth, limits.maxDepth + 1);
    EXPECT_LE(cost.nodes, limits.maxNodes + 1);
    if (page.size() > limits.maxBytes) {
        EXPECT_EQ(cost.exceeded, PageLimit::Bytes);
        EXPECT_EQ(cost.bytesRead, 0u);
    } else {
        EXPECT_EQ(cost.exceeded, PageLimit::Depth);
        // A level costs at most the five bytes of an opening div, and an italic only three. With a
        // maxDepth of 10 the scan could read up to 11 * 5 = 55 bytes, however long the page is.
        EXPECT_LE(cost.bytesRead, static_cast<std::size_t>(limits.maxDepth + 1) * std::string("<div>").size());
    }
    const auto problem = web::pageOverLimits(page, limits);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(std::to_string(cost.exceeded == PageLimit::Bytes ? limits.maxBytes : limits.maxDepth)),
              std::string::npos)
        << *problem;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageNestingTest,
                         ::testing::Values(NestingCase{"div", 1000}, NestingCase{"div", 10000}, NestingCase{"div", 100000},
                                           NestingCase{"i", 1000}, NestingCase{"i", 10000}, NestingCase{"i", 100000},
                                           NestingCase{"unclosed", 1000}, NestingCase{"unclosed", 10000},
                                           NestingCase{"unclosed", 100000}),
                         [](const auto& test) { return std::string(test.param.kind) + "_" + std::to_string(test.param.levels); });

TEST(PageBudgetTest, ATopListOfManyRowsPassesWithRoomToSpare)
{
    const PageLimits limits;
    for (const int rows : {50, 100}) {
        SCOPED_TRACE(rows);
        const std::string page = scoresPage(rows);
        EXPECT_EQ(web::pageOverLimits(page, limits), std::nullopt);
        const web::PageCost cost = web::measureParsedPage(page, limits);
        EXPECT_LE(cost.depth, limits.maxDepth / 3);
        // Both sizes must pass and stay within a third of the depth, since more rows do not nest
        // deeper. Nodes do grow with the rows, so the half-full check is made for fifty rows only.
        if (rows == 50) {
            EXPECT_LE(cost.nodes, limits.maxNodes / 2);
        }
    }
}

TEST(PageBudgetTest, EachBoundRefusesJustPastIt)
{
    const PageLimits limits{1000, 10, 100};
    // The limits are given as bytes, depth and nodes. The node bound is raised here so that the
    // byte bound alone decides: 1000 bytes pass, and 1001 on the next line do not.
    EXPECT_EQ(web::pageOverLimits(repeat("a", 1000), {1000, 10, 2000}), std::nullopt);
    EXPECT_EQ(web::scanPageText(repeat("a", 1001), limits).exceeded, PageLimit::Bytes);

    // The html and body elements hold the page: eight divs in them make ten.
    EXPECT_EQ(web::pageOverLimits(repeat("<div>", 8), limits), std::nullopt);
    // Nine divs with html and body make eleven, one past ten, and the scan and the parsed tree
    // must both say so.
    EXPECT_EQ(web::scanPageText(repeat("<div>", 9), limits).exceeded, PageLimit::Depth);
    EXPECT_EQ(web::measureParsedPage(repeat("<div>", 9), limits).exceeded, PageLimit::Depth);

    // Each word and each white-space character is a node of its own.
    EXPECT_EQ(web::pageOverLimits(repeat("w ", 40), limits), std::nullopt);
    // Sixty pairs of a word and a space are 120 nodes, past the bound of 100, where the forty
    // above gave 80 and some room for the elements around them.
    EXPECT_EQ(web::scanPageText(repeat("w ", 60), limits).exceeded, PageLimit::Nodes);
    EXPECT_EQ(web::measureParsedPage(repeat("w ", 60), limits).exceeded, PageLimit::Nodes);
}

struct ShapeCase {
    const char* name;
    std::string html;
};

void PrintTo(const ShapeCase& param, std::ostream* out) { *out << param.name; }

class PageTextScanTest : public ::testing::TestWithParam<ShapeCase> {};

// The look at the text never counts less than the parser builds, however the page is shaped.
TEST_P(PageTextScanTest, BoundsWhatTheParserBuilds)
{
    // With bounds far beyond these pages neither count stops early, so both are complete and can
    // be compared.
    const PageLimits unbounded{1u << 30, 1 << 30, std::size_t(1) << 40};
    const web::PageCost scanned = web::scanPageText(GetParam().html, unbounded);
    const web::PageCost parsed = web::measureParsedPage(GetParam().html, unbounded);
    ASSERT_EQ(scanned.exceeded, PageLimit::None);
    ASSERT_EQ(parsed.exceeded, PageLimit::None);
    // The inequality has to point this way. If the scan is within a limit, the tree is too; were
    // the scan ever lower, a page could pass it and still build a tree over the limit. Counting
    // too much merely refuses a page sooner.
    EXPECT_GE(scanned.depth, parsed.depth);
    EXPECT_GE(scanned.nodes, parsed.nodes);
}

// Shapes whose tree differs from the tags as written. A parser closes cells, items and paragraphs
// left open, moves misnested formatting, and takes tags inside a script, title or textarea as
// text. The opening <!--> is a whole comment in itself, so the thirty divs after it are real
// elements.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PageTextScanTest,
    ::testing::Values(
        ShapeCase{"scores", scoresPage(50)},
        ShapeCase{"unclosed_cells", "<table>" + repeat("<tr><td>1<td>Ann<td>900", 200) + "</table>"},
        ShapeCase{"unclosed_items", "<ul>" + repeat("<li>item <b>x</b>", 300) + "</ul>"},
        ShapeCase{"unclosed_paragraphs", repeat("<p>para <span>s", 300)},
        ShapeCase{"definitions", "<dl>" + repeat("<dt>term<dd>text", 100) + "</dl>"},
        ShapeCase{"reopened_formatting", repeat("<p><b class=x>bold</p>", 150)},
        ShapeCase{"reopened_distinct", [] {
                      // HTML parsing reopens a formatting element left open in each later
                      // paragraph, but keeps no more than three identical ones. The ids make these
                      // all different, so that cap does not apply: the second paragraph holds b0
                      // around b1, and the last nests all 150.
                      std::string page;
                      for (int i = 0; i < 150; ++i) page += "<p><b id=b" + std::to_string(i) + ">t</p>";
                      return page;
                  }()},
        ShapeCase{"misnested", repeat("<b><p>one</b>two</p>", 100)},
        ShapeCase{"misnested_links", repeat("<a href=x><div><a href=y>z", 50)},
        ShapeCase{"cells_clear_formatting", "<table><tr>" + repeat("<td><b><i>x", 200) + "</table>"},
        ShapeCase{"nested_tables", repeat("<table><tr><td>", 20) + "x"},
        ShapeCase{"stray_end_tags", repeat("<div></span></td></table></p></li>", 100)},
        ShapeCase{"scripts_hold_text", "<script>" + repeat("<div>", 500) + "</script>" + repeat("<div>x</div>", 20)},
        ShapeCase{"title_and_textarea", "<title><b>t</b></title><textarea>" + repeat("<i>", 100) + "</textarea>"},
        ShapeCase{"comments", "<!-->" + repeat("<div>", 30) + "<!-- <div> -->" + repeat("<p>", 10)},
        ShapeCase{"quoted_brackets", repeat("<div title='a>b' data-x=\"<div>\">", 30)},
        ShapeCase{"svg", "<svg><g><path/><input><title>" + repeat("<g>", 40) + "</title></svg>"},
        ShapeCase{"select", "<select><style></select>" + repeat("<div>", 30) + "</style>"},
        ShapeCase{"references", repeat("&#x4e00;&#32;&amp;", 100)},
        ShapeCase{"ideographs", repeat("\xe4\xb8\x80\xe4\xb8\x81 ", 100)},
        ShapeCase{"plaintext", "<plaintext><div><div>" + repeat("w ", 100)},
        ShapeCase{"broken_tags", "<div <p <<a>> </ > </3> <? x > <!x>" + repeat("< div>", 20)}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
