/*
 * Keeps a launch count in memory, mirrors it to the user defaults and turns it into two chained
 * alerts. The constructor loads the count, and solicitRatingIfNecessary raises it and either
 * stores it or shows the rating alert. Button presses of both alerts arrive in
 * clickedButtonAtIndex, which tells the alerts apart by tag. Agreeing to rate leads to the second
 * alert, whose answer opens a review page or the support page. A negative count is the shared
 * signal that stops solicitRatingIfNecessary before it counts or asks.
 */
#include "kit/promo/AppRatingSolicitor.h"

#include <limits>
#include <vector>

#include "kit/promo/PromoLinks.h"
#include "kit/promo/UtilitiesStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "util/Util.h"

namespace kit {

AppRatingSolicitor::AppRatingSolicitor(std::string appId, std::string appName, std::string internalAppName,
                                       std::int32_t solicitAtCount)
    : appId_(std::move(appId)), appName_(std::move(appName)), internalAppName_(std::move(internalAppName)),
      solicitAtCount_(solicitAtCount)
{
    // The stored long is clamped before it is narrowed, so an out-of-range value cannot wrap into
    // an unrelated count. A stored -7 becomes -1, and where long has 64 bits, 2147483648 becomes
    // 2147483647.
    const long stored = fnd::UserDefaults::standard().integerForKey(usageCounterKey());
    if (stored > std::numeric_limits<std::int32_t>::max()) currentAppUsageCount_ = std::numeric_limits<std::int32_t>::max();
    else if (stored < kNeverAsk) currentAppUsageCount_ = kNeverAsk;
    else currentAppUsageCount_ = static_cast<std::int32_t>(stored);
}

void AppRatingSolicitor::saveAppUsageCounter()
{
    auto& defaults = fnd::UserDefaults::standard();
    // The key is built from the current store id at the moment of saving. After setAppId the count
    // in memory is not reloaded; it is written under the new id's key.
    defaults.setInteger(currentAppUsageCount_, usageCounterKey());
    defaults.synchronize();
}

void AppRatingSolicitor::solicitRatingIfNecessary()
{
    // Asked already: declined, or agreed.
    if (currentAppUsageCount_ < 0) return;
    // Stopping at the largest value avoids signed overflow, which would be undefined behaviour.
    // With solicitAtCount_ 3 and a stored 2, the count becomes 3 and the alert shows while the
    // defaults still hold 2.
    if (currentAppUsageCount_ < std::numeric_limits<std::int32_t>::max()) ++currentAppUsageCount_;
    // The raised count is not stored when asking: only the answer stores a new value, so an
    // app that ends while the alert shows asks again at the next launch.
    if (currentAppUsageCount_ >= solicitAtCount_) solicitRating();
    else saveAppUsageCounter();
}

void AppRatingSolicitor::solicitRating()
{
    // No cancel button is given, so the three listed buttons answer as 0, 1 and 2 in this order;
    // reordering them means changing the switch in clickedButtonAtIndex too. weak_from_this yields
    // an empty delegate if no shared pointer owns this object.
    showAlert(std::make_shared<ui::AlertView>(
                  utilities::format("appRatingTitle", appName_), utilities::text("appRatingMessage"),
                  weak_from_this(), std::nullopt,
                  std::vector<std::string>{utilities::text("appRatingMaybeLaterButton"),
                                           utilities::text("appRatingNoThanksButton"),
                                           utilities::text("appRatingRateButton")}),
              kRatingAlertTag);
}

void AppRatingSolicitor::showLoveItHateItPrompt()
{
    // Stored before the alert appears, so the player is not asked again even if the app ends with
    // this alert unanswered.
    currentAppUsageCount_ = kNeverAsk;
    saveAppUsageCounter();
    showAlert(std::make_shared<ui::AlertView>("", utilities::format("appRatingLoveItHateItMessage", appName_),
                                              weak_from_this(), utilities::text("appRatingHateItButton"),
                                              std::vector<std::string>{utilities::text("appRatingLoveItButton")}),
              kLoveItAlertTag);
}

void AppRatingSolicitor::showAlert(std::shared_ptr<ui::AlertView> alert, int tag)
{
    alert->setTag(tag);
    alert->show();
}

void AppRatingSolicitor::submitRating()
{
    const std::string link = Util::isOS7orHigher() ? links::storeReviewLink(appId_) : links::webReviewLink(appId_);
    fnd::logf("Redirecting to '%s' for rating submission.", link.c_str());
    ui::Application::shared().openURL(link);
}

void AppRatingSolicitor::submitFeedback()
{
    const auto link = links::supportPageLink(internalAppName_);
    if (!link) {
        fnd::log("No web host is set: the support page cannot be opened.");
        return;
    }
    fnd::logf("Redirecting to '%s' for feedback.", link->c_str());
    ui::Application::shared().openURL(*link);
}

void AppRatingSolicitor::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kRatingAlertTag) {
        switch (buttonIndex) {
        case 0: // maybe later: counting starts again
            // With solicitAtCount_ 5, the next four launches store 1 to 4 and the fifth asks
            // again.
            currentAppUsageCount_ = 0;
            saveAppUsageCounter();
            break;
        case 1: // no thanks
            currentAppUsageCount_ = kNeverAsk;
            saveAppUsageCounter();
            break;
        case 2: // rate
            currentAppUsageCount_ = kNeverAsk;
            saveAppUsageCounter();
            showLoveItHateItPrompt();
            break;
        default:
            break;
        }
    } else if (alert.tag() == kLoveItAlertTag) {
        // Here the hate-it button is the cancel button and has index 0; any other index counts as
        // love it.
        if (buttonIndex == 0) submitFeedback();
        else submitRating();
    }
}

} // namespace kit
