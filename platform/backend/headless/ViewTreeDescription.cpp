/*
 * Flattens a window's view tree into JSON for a driver. The walk is depth first: a view's entry is
 * appended before its subviews are visited, so an index is known in time to serve as their parent.
 * Visibility is passed down the recursion, while window frames are worked out separately for each
 * entry that lacks one.
 */
#include "platform/backend/headless/ViewTreeDescription.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/Window.h"

namespace headless {

namespace {
constexpr float kInvisibleAlpha = 0.01f;

// [x, y, width, height], as describeForDriver writes frames.
nlohmann::json rectJson(float minX, float minY, float maxX, float maxY) { return {minX, minY, maxX - minX, maxY - minY}; }

// The bounding box of the view's bounds as the window sees it (transforms included).
nlohmann::json frameInWindow(const ui::View& view)
{
    const ui::Rect b = view.bounds();
    const ui::Point corners[] = {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.minX(), b.maxY()}, {b.maxX(), b.maxY()}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    // A rotated view can have its extremes at any corner, so all four are converted; the first one
    // seeds the box, or the zeros above would be drawn into it.
    for (const auto& corner : corners) {
        const ui::Point p = view.convertPoint(corner, nullptr);
        minX = first ? p.x : std::min(minX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxX = first ? p.x : std::max(maxX, p.x);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    return rectJson(minX, minY, maxX, maxY);
}

void describeSubviews(const ui::View& parent, int parentIndex, int depth, bool parentVisible, nlohmann::json& list)
{
    for (const auto& view : parent.subviews()) {
        nlohmann::json entry = nlohmann::json::object();
        view->describeForDriver(entry);
        // Alpha is tested view by view and not multiplied down the tree: a view at 0.05 inside
        // another at 0.05 still counts as visible.
        const bool visible = parentVisible && !view->isHidden() && view->alpha() >= kInvisibleAlpha;
        // The size before the push is the place this entry will take. For a window holding A (with
        // child B) and C, the indices are A 0, B 1, C 2 and the parents -1, 0, -1.
        const int index = static_cast<int>(list.size());
        // A view that wrote its own windowFrame keeps it.
        if (!entry.contains("windowFrame")) entry["windowFrame"] = frameInWindow(*view);
        entry["index"] = index;
        entry["parent"] = parentIndex;
        entry["depth"] = depth;
        entry["visible"] = visible;
        list.push_back(std::move(entry));
        describeSubviews(*view, index, depth + 1, visible, list);
    }
}
} // namespace

nlohmann::json describeViewTree(const ui::Window& window)
{
    nlohmann::json windowEntry = nlohmann::json::object();
    window.describeForDriver(windowEntry);
    if (!windowEntry.contains("windowFrame")) windowEntry["windowFrame"] = frameInWindow(window);
    nlohmann::json views = nlohmann::json::array();
    describeSubviews(window, -1, 1, !window.isHidden() && window.alpha() >= kInvisibleAlpha, views);
    return {{"window", std::move(windowEntry)}, {"views", std::move(views)}};
}

} // namespace headless
