#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// What one page may cost before the HTML engine sees it. The engine builds, styles and draws
// its tree recursively and its style lookup grows with the square of the depth, so a page is
// refused when its size, the depth of its element tree or its count of nodes (elements and
// the words and spaces the engine makes of each text) passes these bounds. A table of scores
// of a hundred rows stays inside them; the worst page they let through is built and laid out
// in well under a tenth of a second and about 5 MB.
struct PageLimits {
    std::size_t maxBytes = 64 * 1024;
    int maxDepth = 32;
    std::size_t maxNodes = 6000;
};

// Which bound a page passed first.
enum class PageLimit { None, Bytes, Depth, Nodes };

// What a look at a page found: the bound passed (None when it kept to all of them), the
// deepest nesting and the nodes counted until then (each at most one past its bound, as the
// look stops there), and where in the text it stopped.
struct PageCost {
    PageLimit exceeded = PageLimit::None;
    int depth = 0;
    std::size_t nodes = 0;
    std::size_t bytesRead = 0;
};

// An upper bound of what the HTML parser will build of `html`, from its text alone: one pass,
// no recursion, memory in proportion to the depth. It follows the parser's tree building where
// that shrinks the tree (end tags, implied ends of paragraphs, list items and table parts) and
// counts conservatively elsewhere, including the formatting elements the parser opens again.
PageCost scanPageText(std::string_view html, const PageLimits& limits = {});

// The exact depth and node count of the tree the HTML parser builds of `html`, walked without
// recursion. Only for text that scanPageText let through: the parser's own cost grows with
// the depth.
PageCost measureParsedPage(std::string_view html, const PageLimits& limits = {});

// Both looks in turn; the reason a page is refused, in words, or none when it may be laid out.
std::optional<std::string> pageOverLimits(std::string_view html, const PageLimits& limits = {});

} // namespace web
