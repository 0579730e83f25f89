#include "platform/backend/sdl/FramePacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sdl {

int waitMilliseconds(double now, double nextFire, bool moving, double nextFrame)
{
    double until = std::numeric_limits<double>::infinity();
    if (nextFire >= 0) until = nextFire;
    if (moving) until = std::min(until, nextFrame);
    if (std::isinf(until)) return -1;
    const double seconds = until - now;
    if (seconds <= 0) return 0;
    // Rounded up (past the rounding error of the subtraction), so the loop never wakes short of
    // the time; a wait of a day or more comes back to look again, nothing is lost by that.
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0 - 1e-6), 86400000.0));
}

double frameInterval(int refreshRate)
{
    if (refreshRate < 30 || refreshRate > 360) refreshRate = 60;
    return 1.0 / refreshRate;
}

} // namespace sdl
