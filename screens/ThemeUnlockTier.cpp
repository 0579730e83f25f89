/*
 * Decides which themes the games finished have opened, how far the next tier is and which text
 * announces it.
 */
#include "platform/foundation/Bundle.h"
#include "screens/ThemeTable.h"
#include "util/LocalizedFormat.h"

namespace screens {

namespace ThemeUnlockTier {

bool isOpen(std::int32_t themeIndex, std::int32_t gamesFinished)
{
    if (themeIndex == 0) return true;
    // Theme 3 is the last one with a threshold, so higher indexes count as closed.
    if (themeIndex < 0 || themeIndex > static_cast<std::int32_t>(kThresholds.size())) return false;
    return gamesFinished >= kThresholds[static_cast<std::size_t>(themeIndex - 1)];
}

std::int32_t gamesToNextTier(std::int32_t gamesFinished)
{
    // The comparisons are strict: 14 games leave 1 to go, 15 already aim at 30 and leave 15, and
    // 51 give -1.
    const std::int32_t target = gamesFinished < kThresholds[0] ? kThresholds[0]
                                : gamesFinished < kThresholds[1] ? kThresholds[1]
                                                                 : kThresholds[2];
    // In 64 bits: a count near the bottom of the range cannot overflow.
    const long long count = static_cast<long long>(target) - gamesFinished;
    // Only the upper end needs a limit, since the smallest result, 50 - 2147483647, still fits.
    return count > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(count);
}

std::string unlockText(std::int32_t count)
{
    if (count >= 1) return LocalizedFormat::format("PlayMoreUnlockLabel", {static_cast<int>(count)});
    if (count == 0) return fnd::localized("JustUnlockLabel");
    return fnd::localized("FullGamePromoLabel");
}

} // namespace ThemeUnlockTier

} // namespace screens
