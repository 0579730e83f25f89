#pragma once

#include "platform/ui/Geometry.h"

namespace game {

// The kinds of device the game lays itself out for. A tall phone differs from the other phone
// only in the board's top margin.
enum class DeviceKind { Phone, TallPhone, Tablet };

// The kind of the device this run runs on, asked of the device at each call.
DeviceKind currentDeviceKind();

// The game's sizes, times and score limits of one device kind: one row of a fixed table.
// Sizes are in points, times in seconds.
struct GameParameters {
    DeviceKind kind;
    // Margin left and right of the board.
    int leftOffset;
    // y of the board's top edge.
    int topOffset;
    // Length of the per-icon use counters.
    int tileCounterArrSize;
    // Board size (columns = rows) at the start of a game, and the largest.
    int minNumCols;
    int maxNumCols;
    // Clock at the start of a game.
    double playTime;
    // Time from a target's showing to its clue, and the window over which a match's points fall.
    double showClueDelay;
    // Added to minNumCols for the first growth level and the first step between growth levels.
    int nextTimeExtension;
    // Largest combo count and number of score indicator labels.
    int maxCombo;
    // Points of a quick match before the theme factor and the combo.
    int maxScore;
    // Tile size in the target preview.
    int tileShowSize;

    // The row of that kind.
    static const GameParameters& of(DeviceKind kind);
    // The row of the device this run runs on.
    static const GameParameters& current() { return of(currentDeviceKind()); }
};

} // namespace game

// The same values by name, each answered from the current device's row at every call
// (nothing is cached).
namespace Util {

// 24 on a tablet, 10 on phones.
int getGameLeftOffset();
// 92 on a tablet, 109 on a tall phone, 65 on the other phone.
int getGameTopOffset();
// 300 on a tablet, 150 on phones.
int getTileCounterArrSize();
// 6 on a tablet, 4 on phones.
int getGameMinNumCols();
// 15 on a tablet, 10 on phones.
int getGameMaxNumCols();
// 120 on a tablet, 90 on phones.
double getGamePlayTime();
// 10 on a tablet, 8 on phones.
double getGameShowClueDelay();
// -1 on a tablet, 1 on phones.
int getNextTimeExtension();
// 11 on a tablet, 7 on phones.
int getGameMaxCombo();
// 3000 on a tablet, 2250 on phones.
int getGameMaxScore();
// 80 on a tablet, 40 on phones.
int getTileShowSize();

// The distance between two points: differences, squares and their sum in single precision,
// the square root in double precision.
double computeDistance(ui::Point a, ui::Point b);

} // namespace Util
