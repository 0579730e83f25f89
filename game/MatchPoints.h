#pragma once

#include "game/GameParameters.h"

namespace game {

// Points of a match made `secondsUp` after the target appeared, before the combo factor, with
// the theme's score factor f, the clue delay D and the quick-match points M of the device kind
// (double precision, in this order):
//   up to 1.5 s:            floor(f x M)
//   1.5 s to D + 1.5 s:     floor((f x ((D + 1.5) - t) / ((D + 1.5) - 1.5)) x (M - 100)),
//                           falling from M - 100 to 0
//   later than D + 1.5 s:   floor(f x 100)
int matchPoints(const GameParameters& parameters, double secondsUp, double themeFactor);

} // namespace game
