/*
 * Cuts a page's four-cornered sheet into the convex polygons that show it partly folded away.
 * Positions are measured as distance along the diagonal, so "flat", "behind the fold" and "near
 * the fold" become half-plane tests, and keepWhere does the cutting. The turned part is mirrored
 * after its cut and then clipped back to the page, since mirroring can carry it outside. Nothing
 * is kept between calls.
 */
#include "platform/backend/sdl/PageCurl.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

ShapePoint lerp(const ShapePoint& a, const ShapePoint& b, float t)
{
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
            {mix(a.texCoord.x, b.texCoord.x), mix(a.texCoord.y, b.texCoord.y)}};
}

// The part of a convex polygon where value(point) >= 0 (value affine in the position).
template <class Value>
std::vector<ShapePoint> keepWhere(const std::vector<ShapePoint>& polygon, Value value)
{
    // Walks the edges in order, keeping inside corners and adding a point where an edge crosses
    // zero, so the result stays convex and in the same winding.
    std::vector<ShapePoint> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ShapePoint& a = polygon[i];
        const ShapePoint& b = polygon[(i + 1) % n];
        const float va = value(a.position), vb = value(b.position);
        if (va >= 0) out.push_back(a);
        // The signs differ here, so va - vb cannot be zero. With va = 3 and vb = -1 the new point
        // lies 0.75 of the way from a to b, its colour and texture place mixed alike.
        if ((va >= 0) != (vb >= 0)) out.push_back(lerp(a, b, va / (va - vb)));
    }
    // A cut that only touches a corner or an edge leaves fewer than three points, which have no
    // area.
    return out.size() >= 3 ? out : std::vector<ShapePoint>{};
}

std::vector<ShapePoint> clipToRect(std::vector<ShapePoint> polygon, const ui::Rect& r)
{
    polygon = keepWhere(polygon, [&](ui::Point p) { return p.x - r.minX(); });
    polygon = keepWhere(polygon, [&](ui::Point p) { return r.maxX() - p.x; });
    polygon = keepWhere(polygon, [&](ui::Point p) { return p.y - r.minY(); });
    polygon = keepWhere(polygon, [&](ui::Point p) { return r.maxY() - p.y; });
    return polygon;
}

} // namespace

PageCurlPieces pageCurlPieces(const ui::Rect& page, double amount)
{
    PageCurlPieces pieces;
    const float w = std::fabs(page.size.width), h = std::fabs(page.size.height);
    // An empty page would make the diagonal zero and the division for the direction meaningless.
    if (w <= 0 || h <= 0) return pieces;
    const float t = static_cast<float>(std::clamp(amount, 0.0, 1.0));
    const ui::Color white = ui::Color::white();
    const std::vector<ShapePoint> sheet = {{{page.minX(), page.minY()}, white, {0, 0}},
                                           {{page.maxX(), page.minY()}, white, {1, 0}},
                                           {{page.maxX(), page.maxY()}, white, {1, 1}},
                                           {{page.minX(), page.maxY()}, white, {0, 1}}};
    if (t <= 0) {
        pieces.flat = sheet;
        return pieces;
    }
    // Distance from the bottom right corner along the diagonal towards the top left.
    const float diagonal = std::sqrt(w * w + h * h);
    const ui::Point corner{page.maxX(), page.maxY()};
    const ui::Point dir{-w / diagonal, -h / diagonal};
    // For a 300 x 400 page dir is (-0.6, -0.8): the bottom right corner gives 0, bottom left 180,
    // top right 320 and top left 500. At amount 0.5 the fold stands at 250.
    auto along = [&](ui::Point p) { return (p.x - corner.x) * dir.x + (p.y - corner.y) * dir.y; };
    const float fold = t * diagonal;

    pieces.flat = keepWhere(sheet, [&](ui::Point p) { return along(p) - fold; });

    // The part behind the fold, mirrored over it, shaded darker near the fold.
    std::vector<ShapePoint> flap = keepWhere(sheet, [&](ui::Point p) { return fold - along(p); });
    for (auto& point : flap) {
        // Taken before the point moves, as both the mirroring and the shade depend on the original
        // distance. With the fold at 250, the corner at distance 250 moves by 500 and gets light
        // 0.98; points on the fold stay put at 0.72.
        const float distance = fold - along(point.position);
        point.position = {point.position.x + 2 * distance * dir.x, point.position.y + 2 * distance * dir.y};
        const float light = 0.72f + 0.26f * std::min(1.0f, distance / std::max(1.0f, 0.5f * fold));
        point.color = {light, light, light, 1};
    }
    pieces.flap = clipToRect(flap, page);
    pieces.back = pieces.flap;
    for (auto& point : pieces.back) point.color = {0.97f, 0.97f, 0.95f, 0.55f};

    // The shade cast along the fold onto what shows under the page, strongest mid-way.
    const float width = std::min(w, h) * 0.12f * std::sin(t * 3.14159265f);
    if (width > 0.5f) {
        auto strip = keepWhere(sheet, [&](ui::Point p) { return fold - along(p); });
        strip = keepWhere(strip, [&](ui::Point p) { return along(p) - (fold - width); });
        for (auto& point : strip) {
            // 1 on the fold and 0 at the band's far edge; the clamp absorbs rounding in the cut
            // points.
            const float closeness = std::clamp(1 - (fold - along(point.position)) / width, 0.0f, 1.0f);
            point.color = {0, 0, 0, 0.45f * closeness};
        }
        pieces.shadow = strip;
    }
    return pieces;
}

} // namespace sdl
