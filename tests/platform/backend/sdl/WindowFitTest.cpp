/*
 * Checks how a screen of fixed size in points is fitted to a desktop: first the scale chosen for a
 * usable area, then the placement inside a window of given pixel size. Both tests walk a table of
 * worked cases, and a trace names the row that fails. The second also sends a point to pixels and
 * back, the path a mouse position takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/sdl/WindowFit.h"

namespace {

TEST(WindowFitTest, TheLargestWholeScaleThatFitsElseTheLargestFraction)
{
    struct Case {
        float w, h;
        int usableW, usableH;
        float expected;
    };
    // The title bar counts as 48 rows, and a fraction is cut down to hundredths: 1048 - 48 leaves
    // 1000 rows, 1000 / 1024 = 0.976, so 0.97, since 0.98 would need 1003.5 rows.
    const Case cases[] = {
        {320, 568, 1920, 1080, 1},     // 1136 rows do not fit 1080 less the title bar
        {320, 568, 2560, 1440, 2},
        {320, 480, 3840, 2160, 4},
        {768, 1024, 1920, 1080, 1},    // 1024 rows and the title bar fit 1080
        {768, 1024, 1920, 1048, 0.97f}, // a desktop's panel takes 32 rows: 1000 are left
        {768, 1024, 1280, 1024, 0.95f},
        {768, 1024, 1366, 768, 0.70f},
        {768, 1024, 300, 200, 0.5f},   // never below the smallest scale
        {320, 568, 10000, 10000, 8},
        {0, 0, 1920, 1080, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " points in " + std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
        const float scale = sdl::fittingScale(c.w, c.h, c.usableW, c.usableH);
        EXPECT_FLOAT_EQ(scale, c.expected);
        // At the 0.5 floor the window may overflow, so that row skips the bound: 1024 * 0.5 + 48 =
        // 560 rows against 200.
        if (c.w > 0 && scale > 0.5f) {
            EXPECT_LE(c.h * scale + 48, static_cast<float>(c.usableH)) << "it fits";
        }
    }
}

TEST(WindowFitTest, TheScreenKeepsItsAspectInAnyWindowAndTheMouseComesBackThroughIt)
{
    struct Case {
        int pixelsWide, pixelsHigh;
        float scale, x, y;
    };
    const ui::Size tall{320, 568};
    // The smaller ratio wins and the spare pixels are halved: 1000 / 320 = 3.1 and 1136 / 568 = 2
    // give scale 2, then (1000 - 640) / 2 = 180.
    const Case cases[] = {
        {320, 568, 1, 0, 0},
        {640, 1136, 2, 0, 0},
        {1000, 1136, 2, 180, 0}, // wider: bars beside
        {640, 1500, 2, 0, 182},  // taller: bars above and below
        {160, 284, 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsWide) + "x" + std::to_string(c.pixelsHigh));
        const sdl::ScreenPlacement place = sdl::placeScreen(tall, c.pixelsWide, c.pixelsHigh);
        EXPECT_FLOAT_EQ(place.scale, c.scale);
        EXPECT_FLOAT_EQ(place.x, c.x);
        EXPECT_FLOAT_EQ(place.y, c.y);
        const ui::Point corner = place.toPixels().apply({320, 568});
        EXPECT_LE(corner.x, static_cast<float>(c.pixelsWide));
        EXPECT_LE(corner.y, static_cast<float>(c.pixelsHigh));
        const ui::Point pixel = place.toPixels().apply({100, 200});
        const ui::Point back = place.toPoints(pixel.x, pixel.y);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
}

} // namespace
