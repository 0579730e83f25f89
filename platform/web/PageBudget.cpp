/*
 * Runs the cheap scan of the text first and parses the page for an exact count only if that scan
 * passes, then words the first bound exceeded.
 */
#include "platform/web/PageBudget.h"

#include <string>

namespace web {

namespace {

// Names the measured figure for bytes alone, since the depth and node counts stop just past their
// bound and would understate the page.
std::string describe(const PageCost& cost, std::size_t bytes, const PageLimits& limits)
{
    switch (cost.exceeded) {
    case PageLimit::Bytes:
        return std::to_string(bytes) + " bytes, over the " + std::to_string(limits.maxBytes) + " a page may have";
    case PageLimit::Depth:
        return "elements nested over " + std::to_string(limits.maxDepth) + " deep";
    case PageLimit::Nodes:
        return "over " + std::to_string(limits.maxNodes) + " elements and words";
    case PageLimit::None: break;
    }
    return {};
}

} // namespace

std::optional<std::string> pageOverLimits(std::string_view html, const PageLimits& limits)
{
    // The text look bounds what the parser's own pass costs; the tree look is exact.
    PageCost cost = scanPageText(html, limits);
    if (cost.exceeded == PageLimit::None) cost = measureParsedPage(html, limits);
    if (cost.exceeded == PageLimit::None) return std::nullopt;
    return describe(cost, html.size(), limits);
}

} // namespace web
