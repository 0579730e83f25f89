#include "game/MatchPoints.h"

#include <cmath>

#include "game/GameParameters.h"

namespace game {

namespace {
constexpr double kQuickMatch = 1.5;
constexpr double kSlowPoints = 100.0;
} // namespace

int matchPoints(double secondsUp, double themeFactor)
{
    const double window = Util::getGameShowClueDelay() + kQuickMatch;
    const int maxScore = Util::getGameMaxScore();
    double points = 0;
    if (secondsUp > window) {
        points = std::floor(themeFactor * kSlowPoints);
    } else if (secondsUp <= kQuickMatch) {
        points = std::floor(themeFactor * maxScore);
    } else {
        points = std::floor((themeFactor * (window - secondsUp) / (window - kQuickMatch)) * (maxScore - 100));
    }
    return static_cast<int>(points);
}

} // namespace game
