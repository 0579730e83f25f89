// The tree look of PageBudget.h: the parser's own tree of the page, walked with a stack of
// our own, counted as the HTML engine will make nodes of it.
#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/PageBudget.h"
#include "platform/web/PageTextNodes.h"

namespace web {

namespace {

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

PageCost measureParsedPage(std::string_view html, const PageLimits& limits)
{
    PageCost cost;
    if (html.size() > limits.maxBytes) {
        cost.exceeded = PageLimit::Bytes;
        return cost;
    }
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the errors are not read
    std::unique_ptr<GumboOutput, OutputDeleter> output(gumbo_parse_with_options(&options, html.data(), html.size()));
    cost.bytesRead = html.size();
    if (!output) return cost;

    // The html element is at depth 1, its body at 2.
    std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 1}};
    cost.nodes = 1; // the document
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
            cost.nodes += engineTextNodes(node->v.text.text ? node->v.text.text : "");
        else
            ++cost.nodes;
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            cost.depth = std::max(cost.depth, depth);
            if (cost.depth > limits.maxDepth) {
                cost.exceeded = PageLimit::Depth;
                return cost;
            }
        }
        if (cost.nodes > limits.maxNodes) {
            cost.exceeded = PageLimit::Nodes;
            return cost;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = children.length; i-- > 0;)
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    return cost;
}

} // namespace web
