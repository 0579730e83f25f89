#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

namespace sdl {

// Pixels per point a window may have: --scale takes any value between these.
inline constexpr float kMinScale = 0.5f;
inline constexpr float kMaxScale = 8.0f;

// The scale at which a screen of `points` opens in a display area of `usable` pixels, leaving
// room for the window's title bar: the largest whole scale that fits (up to kMaxScale); when
// even 1 does not fit, the largest fraction that does (in hundredths, at least kMinScale).
float fittingScale(float pointsWide, float pointsHigh, int usableWidth, int usableHeight);

// Where the device's screen lies in a window's pixels: as large as fits, its aspect ratio
// kept, centred, with bars beside or above it. The mouse goes back through the same place.
struct ScreenPlacement {
    float scale = 1; // pixels per point
    float x = 0, y = 0; // the screen's top left, in pixels

    ui::Transform toPixels() const { return ui::Transform::makeScale(scale, scale).concat(ui::Transform::makeTranslation(x, y)); }
    ui::Point toPoints(float pixelX, float pixelY) const { return {(pixelX - x) / scale, (pixelY - y) / scale}; }
};
ScreenPlacement placeScreen(ui::Size points, int pixelsWide, int pixelsHigh);

} // namespace sdl
