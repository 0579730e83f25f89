#include "platform/backend/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {
// Room for the window manager's title bar and frame, which the usable bounds do not count.
constexpr int kFrameAllowance = 48;
} // namespace

float fittingScale(float pointsWide, float pointsHigh, int usableWidth, int usableHeight)
{
    if (pointsWide <= 0 || pointsHigh <= 0) return 1;
    const float fits = std::min(static_cast<float>(usableWidth) / pointsWide,
                                static_cast<float>(usableHeight - kFrameAllowance) / pointsHigh);
    if (fits >= 1) return std::min(std::floor(fits), kMaxScale);
    // Hundredths, rounded down, so the window's size in pixels still fits.
    return std::clamp(std::floor(fits * 100.0f) / 100.0f, kMinScale, 1.0f);
}

ScreenPlacement placeScreen(ui::Size points, int pixelsWide, int pixelsHigh)
{
    if (points.width <= 0 || points.height <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) return {};
    const float wide = static_cast<float>(pixelsWide), high = static_cast<float>(pixelsHigh);
    ScreenPlacement place;
    place.scale = std::min(wide / points.width, high / points.height);
    // Whole pixels for the bars, so the screen's edges stay sharp.
    place.x = std::floor((wide - points.width * place.scale) / 2);
    place.y = std::floor((high - points.height * place.scale) / 2);
    return place;
}

} // namespace sdl
