/*
 * Keeps a short list of rectangles that together cover everything added. A new rectangle absorbs
 * the held ones it overlaps, and a list grown past kMaxRects collapses into one bounding box,
 * which may also cover area that was never added.
 */
#include "platform/ui/DamageRegion.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool overlaps(const Rect& a, const Rect& b)
{
    // Strict comparisons: rectangles that merely share an edge stay separate.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool encloses(const Rect& outer, const Rect& inner)
{
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

Rect normalised(const Rect& r) { return {r.minX(), r.minY(), r.maxX() - r.minX(), r.maxY() - r.minY()}; }

} // namespace

bool isEmptyRect(const Rect& r)
{
    // Written as !(x > 0) so that a NaN size counts as empty too.
    return !(std::fabs(r.size.width) > 0) || !(std::fabs(r.size.height) > 0) || !std::isfinite(r.origin.x) ||
           !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) || !std::isfinite(r.size.height);
}

Rect unionRect(const Rect& a, const Rect& b)
{
    // An empty rectangle adds nothing, not even its origin, which lets bounds() start from a
    // default Rect.
    if (isEmptyRect(a)) return normalised(b);
    if (isEmptyRect(b)) return normalised(a);
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersectRect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that don't meet give a zero size, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DamageRegion::add(const Rect& rect)
{
    if (isEmptyRect(rect)) return;
    Rect merged = normalised(rect);
    for (const Rect& held : rects_)
        if (encloses(held, merged)) return;
    // Merging may make the box meet others it did not meet before: go round until none.
    for (bool again = true; again;) {
        again = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (!overlaps(*it, merged)) continue;
            // With x ranges 0 to 10 and 20 to 30 held in the same row, adding 5 to 25 first grows
            // to 0 to 25, then meets the second and ends as 0 to 30.
            merged = unionRect(*it, merged);
            // Erasing invalidates the iterator, so the scan starts afresh; each round removes one
            // rectangle, so it ends.
            rects_.erase(it);
            again = true;
            break;
        }
    }
    rects_.push_back(merged);
    if (rects_.size() > kMaxRects) {
        const Rect all = bounds();
        rects_.assign(1, all);
    }
}

void DamageRegion::add(const DamageRegion& other)
{
    for (const Rect& rect : other.rects_) add(rect);
}

Rect DamageRegion::bounds() const
{
    Rect all;
    for (const Rect& rect : rects_) all = unionRect(all, rect);
    return all;
}

} // namespace ui
