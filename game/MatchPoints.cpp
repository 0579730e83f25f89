/*
 * Turns the time a target has been up into points: a flat award at first, then a linear fall, then
 * a flat award for late matches.
 */
#include "game/MatchPoints.h"

#include <cmath>

namespace game {

namespace {
constexpr double kQuickMatch = 1.5;
constexpr double kSlowPoints = 100.0;
} // namespace

int matchPoints(const GameParameters& parameters, double secondsUp, double themeFactor)
{
    const double window = parameters.showClueDelay + kQuickMatch;
    const int maxScore = parameters.maxScore;
    double points = 0;
    if (secondsUp > window) {
        points = std::floor(themeFactor * kSlowPoints);
    } else if (secondsUp <= kQuickMatch) {
        points = std::floor(themeFactor * maxScore);
    } else {
        // With f = 1, D = 5, M = 1000 and t = 4: (6.5 - 4) / 5 x 900 = 450.
        points = std::floor((themeFactor * (window - secondsUp) / (window - kQuickMatch)) * (maxScore - 100));
    }
    return static_cast<int>(points);
}

} // namespace game
