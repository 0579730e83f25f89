#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ui {
class Window;
}

namespace headless {

// The driver's `tree`: {"window": {...}, "views": [...]}. "window" is the window's own
// description. "views" lists every view below the window back to front, each view's subviews
// right after it (the order they are drawn in: a later entry lies in front of an earlier one
// where they overlap). Each entry is the view's describeForDriver() (class, outlet, frame,
// hidden, alpha, tag, and its class's own properties such as text, title, image, enabled).
// Rectangles are [x, y, width, height]: "frame" in the superview's coordinates, "windowFrame"
// in window coordinates (the bounding box of the view's transformed bounds; where to tap).
// Added to each: "index" (its place in the list), "parent" (the
// index of its superview, -1 for the window), "depth" (1 for the window's subviews) and
// "visible" (neither it nor an ancestor is hidden or transparent).
nlohmann::json describeViewTree(const ui::Window& window);

} // namespace headless
