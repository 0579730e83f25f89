#pragma once

#include "platform/ui/Geometry.h"

// The game's sizes, times and score limits, one operation each, answered from the device kind
// at every call (nothing is cached). Sizes are in points, times in seconds. A tall phone
// differs from the other phone only in the top margin.
namespace Util {

// Margin left and right of the board: 24 on a tablet, 10 on phones.
int getGameLeftOffset();
// y of the board's top edge: 92 on a tablet, 109 on a tall phone, 65 on the other phone.
int getGameTopOffset();
// Length of the per-icon use counters: 300 on a tablet, 150 on phones.
int getTileCounterArrSize();
// Board size (columns = rows) at the start of a game: 6 on a tablet, 4 on phones.
int getGameMinNumCols();
// Largest board size: 15 on a tablet, 10 on phones.
int getGameMaxNumCols();
// Clock at the start of a game: 120 on a tablet, 90 on phones.
double getGamePlayTime();
// Time from a target's showing to its clue, and the window over which a match's points fall:
// 10 on a tablet, 8 on phones.
double getGameShowClueDelay();
// Added to getGameMinNumCols for the first growth level and the first step between growth
// levels: -1 on a tablet, 1 on phones.
int getNextTimeExtension();
// Largest combo count and number of score indicator labels: 11 on a tablet, 7 on phones.
int getGameMaxCombo();
// Points of a quick match before the theme factor and the combo: 3000 on a tablet, 2250 on phones.
int getGameMaxScore();
// Tile size in the target preview: 80 on a tablet, 40 on phones.
int getTileShowSize();

// The distance between two points: differences, squares and their sum in single precision,
// the square root in double precision.
double computeDistance(ui::Point a, ui::Point b);

} // namespace Util
