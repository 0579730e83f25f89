#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/IVCCallback.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class NavigationItem;
class ScrollView;
} // namespace ui

namespace screens {

class RootViewController;

class AwardView;

// The awards screen: the 36 awards in one scrolling list, each with the player's progress
// computed afresh from the player record (and, for the social award, the time of the last
// post) when the screen is made, the number of completed awards and the time played. Its back
// button, put up once the screen has arrived, returns to the menu.
class AwardsViewController : public ui::ViewController, public game::IVCCallback {
public:
    // The screen of that layout file for the menu that makes it, which outlives it; its view
    // loads on first access. `lastPostTime` gives the time of the last social post in whole
    // seconds since the reference date (0: never).
    AwardsViewController(std::string layoutName, std::weak_ptr<RootViewController> menu,
                         std::function<std::int32_t()> lastPostTime);
    // Takes the rows out of the list.
    ~AwardsViewController() override;

    void registerBindings(ui::Binder& binder) override;
    // The title, the list of rows sized to its content, and the two summary texts.
    void viewDidLoad() override;
    // Builds the 36 rows into the scroll view and viewArr, in id order. Each award-count award
    // counts the rows completed when it is built, never itself.
    void addAwardViews();
    // The rows of viewArr that are completed.
    int getTotalAwards() const;
    // The time-played text: each game finished counts as one minute, shown as hours and minutes.
    std::string getTimeFormatString(int games) const;
    // Puts up the back button.
    void activateTouch() override;
    // Clicks and curls back to the menu.
    void backBtnClicked();
    // Takes every row out of the scroll view and empties viewArr.
    void removeAllAwardViews();

    const std::vector<std::shared_ptr<AwardView>>& viewArr() const { return viewArr_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::NavigationItem>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::Label>& totalAwardsLabel() const { return totalAwardsLabel_; }
    const std::shared_ptr<ui::Label>& totalTimePlayedLabel() const { return totalTimePlayedLabel_; }

private:
    std::weak_ptr<RootViewController> menu_;
    std::function<std::int32_t()> lastPostTime_;
    std::vector<std::shared_ptr<AwardView>> viewArr_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::NavigationItem> titleBar_;
    std::shared_ptr<ui::Label> totalAwardsLabel_;
    std::shared_ptr<ui::Label> totalTimePlayedLabel_;
};

} // namespace screens
