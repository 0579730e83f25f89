#pragma once

#include <algorithm>
#include <cmath>

namespace ui {

// Points, sizes and rectangles in single-precision points, as the game stores them.
struct Point {
    float x = 0;
    float y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float width, float height) : origin{x, y}, size{width, height} {}

    constexpr float minX() const { return std::min(origin.x, origin.x + size.width); }
    constexpr float minY() const { return std::min(origin.y, origin.y + size.height); }
    constexpr float maxX() const { return std::max(origin.x, origin.x + size.width); }
    constexpr float maxY() const { return std::max(origin.y, origin.y + size.height); }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr Point center() const { return {midX(), midY()}; }
    // Edges are inside on the low side and outside on the high side, as the platform counts them.
    constexpr bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // The rectangle moved in by `dx`, `dy` on every side (grown for negative values).
    Rect insetBy(float dx, float dy) const
    {
        return {minX() + dx, minY() + dy, std::fabs(size.width) - 2 * dx, std::fabs(size.height) - 2 * dy};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace ui
