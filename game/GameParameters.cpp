#include "game/GameParameters.h"

#include <cmath>

#include "util/Util.h"

namespace Util {

int getGameLeftOffset() { return isIPad() ? 24 : 10; }

int getGameTopOffset()
{
    if (isIPad()) return 92;
    return isIPhone5() ? 109 : 65;
}

int getTileCounterArrSize() { return isIPad() ? 300 : 150; }

int getGameMinNumCols() { return isIPad() ? 6 : 4; }

int getGameMaxNumCols() { return isIPad() ? 15 : 10; }

double getGamePlayTime() { return isIPad() ? 120.0 : 90.0; }

double getGameShowClueDelay() { return isIPad() ? 10.0 : 8.0; }

int getNextTimeExtension() { return isIPad() ? -1 : 1; }

int getGameMaxCombo() { return isIPad() ? 11 : 7; }

int getGameMaxScore() { return isIPad() ? 3000 : 2250; }

int getTileShowSize() { return isIPad() ? 80 : 40; }

double computeDistance(ui::Point a, ui::Point b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(sum));
}

} // namespace Util
