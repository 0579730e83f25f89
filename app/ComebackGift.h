#pragma once

#include <cstdint>

namespace app {

// A player who stayed away for more than 20 days (20 x 86400 s; exactly 20 days is not
// enough) while a theme is still locked gets the games missing to the next theme tier.
// `previousArrival` is the last launch or return (0: none yet), `now` the present time, both
// in seconds since the reference date; `missingGames` the games still to finish before the
// next tier.
bool isComebackGiftDue(double previousArrival, double now, std::int32_t missingGames);

} // namespace app
