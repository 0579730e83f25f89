#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

// The part of a window that needs drawing again: a few rectangles in window points. A
// rectangle that overlaps one already held merges with it into their bounding box; past
// kMaxRects the whole region becomes one box, so the list stays short and cheap to paint.
class DamageRegion {
public:
    static constexpr std::size_t kMaxRects = 16;

    // Adds a rectangle; an empty one (or one with a side that is not a number) adds nothing.
    void add(const Rect& rect);
    void add(const DamageRegion& other);
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The bounding box of every rectangle (empty when the region is).
    Rect bounds() const;
    void clear() { rects_.clear(); }

private:
    std::vector<Rect> rects_;
};

// The bounding box of two rectangles; an empty one counts for nothing.
Rect unionRect(const Rect& a, const Rect& b);
// The common part of two rectangles (zero-sized when they do not meet).
Rect intersectRect(const Rect& a, const Rect& b);
bool isEmptyRect(const Rect& r);

} // namespace ui
