#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/social/LocalNotificationEntry.h"

namespace app {

// What the reminders say, gathered at an arrival (after any comeback gift).
struct ReminderTexts {
    // The full edition's store link (40 days).
    std::string fullVersionLink;
    // The more-games finder's prompt and link (60 days); none without a finder.
    struct MoreGames {
        std::string prompt;
        std::string link;
    };
    std::optional<MoreGames> moreGames;
    std::int32_t totalPlayCount = 0;
    // Games still to finish before the next theme opens, and the menu's text that says so.
    std::int32_t unlockCount = 0;
    std::string unlockText;
};

// The reminders that call the player back: the full edition after 40 days, more games after
// 60, and, while themes are locked, playing on after 3 (only up to 14 games played), 7 and 20
// days. A later arrival replaces them all, so one fires only after that long away.
std::vector<kit::LocalNotificationEntry> makeReminderList(const ReminderTexts& texts);

} // namespace app
