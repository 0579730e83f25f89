/*
 * Handles one arrival of the player, from stored arrival time to new reminders. The order carries
 * the logic: the old time is read before the new one replaces it, and the gift is applied before
 * the reminder texts are gathered.
 */
#include "app/ComebackGift.h"

#include <nlohmann/json.hpp>
#include "app/TavrelAppDelegate.h"
#include "kit/promo/AppFinder.h"
#include "kit/social/NotificationManager.h"
#include "kit/social/URLLauncher.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "screens/RootViewController.h"

namespace app {

namespace {
constexpr const char* kArrivalKey = "applt";
} // namespace

void TavrelAppDelegate::appLaunched()
{
    kit::URLLauncher::setupPushNotifications();

    auto& defaults = fnd::UserDefaults::standard();
    // Read before the next line overwrites it; otherwise the time away would come out as about
    // zero and no gift would fall due.
    const double previousArrival = defaults.doubleForKey(kArrivalKey);
    defaults.setDouble(fnd::timeIntervalSinceReferenceDate(), kArrivalKey);
    defaults.synchronize();

    ui::Application::shared().setApplicationIconBadgeNumber(0);
    // Without a menu the arrival time and the badge are still updated, but there is no gift and
    // the reminders stay as they were.
    if (!rootVC_) return;

    const std::int32_t missingGames = rootVC_->getPlayMoreUnlockCount();
    if (isComebackGiftDue(previousArrival, fnd::timeIntervalSinceReferenceDate(), missingGames)) {
        // Adds just the games still missing: with 11 played and 3 missing the count becomes 14.
        rootVC_->setTotalPlayCount(rootVC_->totalPlayCount() + missingGames);
        rootVC_->saveApplicationSettings();
    }

    ReminderTexts texts;
    texts.fullVersionLink = getFullVersionAppLink();
    texts.moreGames = moreGamesReminder();
    texts.totalPlayCount = rootVC_->totalPlayCount();
    // Asked again instead of reusing missingGames, since the gift may have changed the count.
    texts.unlockCount = rootVC_->getPlayMoreUnlockCount();
    texts.unlockText = rootVC_->getPlayMoreUnlockText();
    kit::NotificationManager::shared()->scheduleLocalNotifications(makeReminderList(texts));
}

std::optional<ReminderTexts::MoreGames> TavrelAppDelegate::moreGamesReminder() const
{
    // A run without the finder has no 60-day reminder.
    if (!appFinder_) return std::nullopt;
    return ReminderTexts::MoreGames{appFinder_->getMoreGamesPrompt(), appFinder_->getMoreGamesLink()};
}

} // namespace app
