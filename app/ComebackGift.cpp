/*
 * Decides from two times and a game count; a previous arrival of 0, the first launch, never
 * qualifies.
 */
#include "app/ComebackGift.h"

namespace app {

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kDaysAway = 20.0;
} // namespace

bool isComebackGiftDue(double previousArrival, double now, std::int32_t missingGames)
{
    return previousArrival > 0 && (now - previousArrival) / kSecondsPerDay > kDaysAway && missingGames >= 1;
}

} // namespace app
