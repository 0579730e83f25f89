/*
 * Turns the texts gathered at an arrival into local notification entries, each with its delay in
 * days, a title and a text, the two promotions also with a link.
 */
#include "app/ReminderList.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"

namespace app {

namespace {
// Up to this many games played, the 3-day reminder is sent.
constexpr std::int32_t kEarlyPlayerGames = 14;
} // namespace

std::vector<kit::LocalNotificationEntry> makeReminderList(const ReminderTexts& texts)
{
    std::vector<kit::LocalNotificationEntry> list;
    list.push_back(kit::makeLocalNotificationEntry(40, fnd::localized("FullVersionAlertTitle"), fnd::localized("FullGamePromoLabel"),
                                                   texts.fullVersionLink));
    if (texts.moreGames)
        list.push_back(kit::makeLocalNotificationEntry(60, fnd::localized("MoreGamesTitle"), texts.moreGames->prompt, texts.moreGames->link));
    const std::string play = fnd::localized("PlayButtonTitle");
    if (texts.totalPlayCount <= kEarlyPlayerGames) list.push_back(kit::makeLocalNotificationEntry(3, play, texts.unlockText));
    // With 10 games played and 3 missing, the delays are 40, 3, 7 and 20. The 3-day entry looks at
    // games played alone: 14 still gets it, 15 does not.
    if (texts.unlockCount >= 1) {
        list.push_back(kit::makeLocalNotificationEntry(7, play, texts.unlockText));
        list.push_back(kit::makeLocalNotificationEntry(20, play, fnd::localized("JustUnlockLabel")));
    }
    return list;
}

} // namespace app
