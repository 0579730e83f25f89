/*
 * Holds the size, time and score table with one row per device kind, and answers the Util getters
 * from it. A getter asks for the current kind, takes that row and returns one field, so a changed
 * number in the table reaches both ways of reading it.
 */
#include "game/GameParameters.h"

#include <array>
#include <cmath>

#include "util/Util.h"

namespace game {

namespace {

// One row per kind, in the order of DeviceKind.
constexpr std::array<GameParameters, 3> kByKind{{
    //                     left top counters min max  play   clue  ext combo score show
    {DeviceKind::Phone,     10,  65,  150,    4,  10,  90.0,  8.0,  1,  7,   2250, 40},
    {DeviceKind::TallPhone, 10,  109, 150,    4,  10,  90.0,  8.0,  1,  7,   2250, 40},
    {DeviceKind::Tablet,    24,  92,  300,    6,  15,  120.0, 10.0, -1, 11,  3000, 80},
}};

} // namespace

DeviceKind currentDeviceKind()
{
    // The tablet question comes first, so the tall-phone check only ever separates the two phones.
    if (Util::isIPad()) return DeviceKind::Tablet;
    return Util::isIPhone5() ? DeviceKind::TallPhone : DeviceKind::Phone;
}

// The enum value is the row index, so a new kind needs its row at the same position. A value
// outside the table throws std::out_of_range.
const GameParameters& GameParameters::of(DeviceKind kind) { return kByKind.at(static_cast<std::size_t>(kind)); }

} // namespace game

namespace Util {

namespace {
const game::GameParameters& current() { return game::GameParameters::current(); }
} // namespace

int getGameLeftOffset() { return current().leftOffset; }
int getGameTopOffset() { return current().topOffset; }
int getTileCounterArrSize() { return current().tileCounterArrSize; }
int getGameMinNumCols() { return current().minNumCols; }
int getGameMaxNumCols() { return current().maxNumCols; }
double getGamePlayTime() { return current().playTime; }
double getGameShowClueDelay() { return current().showClueDelay; }
int getNextTimeExtension() { return current().nextTimeExtension; }
int getGameMaxCombo() { return current().maxCombo; }
int getGameMaxScore() { return current().maxScore; }
int getTileShowSize() { return current().tileShowSize; }

// The squares drop the signs, so the order of the points does not matter: (0, 0) and (3, 4) give 9
// + 16 = 25, distance 5.
double computeDistance(ui::Point a, ui::Point b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(sum));
}

} // namespace Util
