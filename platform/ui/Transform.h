#pragma once

#include <cmath>

#include "platform/ui/Geometry.h"

namespace ui {

// A 2-D affine transform (x' = a x + c y + tx, y' = b x + d y + ty), applied to a view about its
// centre.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static Transform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform makeRotation(float radians)
    {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Transform makeTranslation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr bool isIdentity() const { return *this == Transform{}; }

    // `*this` first, then `next`.
    constexpr Transform concat(const Transform& next) const
    {
        return {a * next.a + b * next.c,        a * next.b + b * next.d,
                c * next.a + d * next.c,        c * next.b + d * next.d,
                tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty};
    }
    // Same as concat: (s * r) scales, then rotates.
    friend constexpr Transform operator*(const Transform& first, const Transform& then) { return first.concat(then); }

    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The vector part only (no translation).
    constexpr Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

    constexpr float determinant() const { return a * d - b * c; }
    // The inverse; a transform that cannot be inverted gives itself back, as the platform does.
    constexpr Transform inverted() const
    {
        const float det = determinant();
        if (det == 0) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    // Bounding box of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const
    {
        const Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                            apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

} // namespace ui
