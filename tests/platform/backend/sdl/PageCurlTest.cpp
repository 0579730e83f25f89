/*
 * Checks the geometry of a page curl as its amount goes from 0 to 1, without drawing it. The curl
 * splits the page into a flat polygon and a flap polygon, and the test looks at their areas,
 * corners and texture coordinates: the flat part must shrink at each step, and both must be gone
 * at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/sdl/PageCurl.h"

namespace {

// Uses the shoelace formula, with the modulo joining the last corner to the first. The absolute
// value makes the winding direction irrelevant, and an empty polygon gives 0.
double area(const std::vector<sdl::ShapePoint>& polygon)
{
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i].position;
        const auto& b = polygon[(i + 1) % polygon.size()].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

// Allows 0.001 beyond each edge for float rounding.
bool inside(const ui::Rect& r, ui::Point p) { return p.x >= r.minX() - 1e-3f && p.x <= r.maxX() + 1e-3f && p.y >= r.minY() - 1e-3f && p.y <= r.maxY() + 1e-3f; }

TEST(PageCurlTest, TheFoldSweepsFromTheBottomRightAndTakesThePageAway)
{
    const ui::Rect page{10, 20, 300, 400};
    const auto flat = sdl::pageCurlPieces(page, 0);
    EXPECT_NEAR(area(flat.flat), 300 * 400, 1) << "at the start the whole page lies flat";
    EXPECT_TRUE(flat.flap.empty());

    // Starts just above the full page's area, so the first amount can be compared like the others.
    double previous = 300 * 400 + 1;
    for (double amount : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        SCOPED_TRACE(amount);
        const auto pieces = sdl::pageCurlPieces(page, amount);
        const double lying = area(pieces.flat);
        EXPECT_LT(lying, previous) << "less of the page lies flat as the fold sweeps";
        previous = lying;
        ASSERT_FALSE(pieces.flap.empty());
        for (const auto& point : pieces.flap) EXPECT_TRUE(inside(page, point.position)) << "the flap is clipped to the page";
        for (const auto& point : pieces.flat) {
            // The flat part keeps its own place in the page's picture.
            EXPECT_NEAR(point.texCoord.x, (point.position.x - page.minX()) / page.size.width, 1e-4);
            EXPECT_NEAR(point.texCoord.y, (point.position.y - page.minY()) / page.size.height, 1e-4);
        }
    }
    // The bottom right corner goes first; the top left stays longest.
    const auto early = sdl::pageCurlPieces(page, 0.2);
    // The page ends at x 310 and y 420, so this tests its last 10 units in both directions.
    for (const auto& point : early.flat) EXPECT_FALSE(point.position.x > 300 && point.position.y > 410);

    const auto gone = sdl::pageCurlPieces(page, 1);
    EXPECT_LT(area(gone.flat), 1) << "at the end nothing lies flat";
    EXPECT_LT(area(gone.flap), 1) << "and the flap has left the page";
}

} // namespace
