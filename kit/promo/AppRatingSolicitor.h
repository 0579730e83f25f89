#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/AlertView.h"

namespace kit {

// Counts the launches of the app and, at a set count, asks the player to rate it. A player who
// agrees is asked whether they love the app (the store's review page opens) or not (the
// maker's support page opens); one who declines is never asked again; one who puts it off is
// asked again after the same number of further launches. The count is kept in the user
// defaults under the store id followed by "_usage"; -1 there ends all asking for good.
//
// Held by a shared pointer: it is the delegate of its own alerts.
class AppRatingSolicitor : public ui::AlertViewDelegate, public std::enable_shared_from_this<AppRatingSolicitor> {
public:
    static constexpr int kRatingAlertTag = 888;
    static constexpr int kLoveItAlertTag = 999;
    static constexpr std::int32_t kNeverAsk = -1;

    // Keeps the four values and loads the launch count stored for the store id.
    AppRatingSolicitor(std::string appId, std::string appName, std::string internalAppName, std::int32_t solicitAtCount);

    void saveAppUsageCounter();
    // The launch step: counts a launch and asks once the count is reached.
    void solicitRatingIfNecessary();
    // The rating alert (tag 888): maybe later, no thanks, rate.
    void solicitRating();
    // Stops all further asking, then the love-it alert (tag 999): hate it, love it.
    void showLoveItHateItPrompt();
    // Opens the store's review page of the app.
    void submitRating();
    // Opens the maker's support page for the app.
    void submitFeedback();
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    const std::string& appId() const { return appId_; }
    void setAppId(std::string id) { appId_ = std::move(id); }
    const std::string& appName() const { return appName_; }
    void setAppName(std::string name) { appName_ = std::move(name); }
    const std::string& internalAppName() const { return internalAppName_; }
    void setInternalAppName(std::string name) { internalAppName_ = std::move(name); }
    std::int32_t solicitAtCount() const { return solicitAtCount_; }
    void setSolicitAtCount(std::int32_t count) { solicitAtCount_ = count; }

    std::int32_t currentAppUsageCount() const { return currentAppUsageCount_; }
    // The user-defaults key of the launch count: the store id followed by "_usage".
    std::string usageCounterKey() const { return appId_ + "_usage"; }

private:
    void showAlert(std::shared_ptr<ui::AlertView> alert, int tag);

    std::string appId_;
    std::string appName_;
    std::string internalAppName_;
    std::int32_t solicitAtCount_;
    std::int32_t currentAppUsageCount_ = 0;
};

} // namespace kit
