#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/IVCCallback.h"
#include "game/ShellServices.h"
#include "platform/ui/ViewController.h"
#include "screens/PlayerRecordSource.h"

namespace ui {
class Label;
class NavigationItem;
class ScrollView;
} // namespace ui

namespace screens {

class AwardView;

// The awards screen: the 36 awards in one scrolling list, each with the player's progress
// computed afresh from the player record (and, for the social award, the time of the last
// post) when the screen is made, the number of completed awards and the time played. Its back
// button, put up once the screen has arrived, returns to the menu.
class AwardsViewController : public ui::ViewController, public game::IVCCallback {
public:
    // What the screen uses of the shell, given by the screen factory. The links are weak: the
    // menu owns its screens and outlives them.
    struct Collaborators {
        // The counts the awards measure; all 0 without it.
        std::weak_ptr<PlayerRecordSource> record;
        // The time of the last social post in whole seconds since the reference date (0: never,
        // and without it).
        std::function<std::int32_t()> lastPostTime;
        std::weak_ptr<game::SoundBoard> sounds;
        std::weak_ptr<game::ScreenSwitching> switcher;
    };

    // The screen of that layout file; its view loads on first access.
    AwardsViewController(std::string layoutName, Collaborators collaborators);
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
    // Clicks and curls back to the menu; does nothing while the sounds or the switcher is gone.
    void backBtnClicked();
    // Takes every row out of the scroll view and empties viewArr.
    void removeAllAwardViews();

    const std::vector<std::shared_ptr<AwardView>>& viewArr() const { return viewArr_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::NavigationItem>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::Label>& totalAwardsLabel() const { return totalAwardsLabel_; }
    const std::shared_ptr<ui::Label>& totalTimePlayedLabel() const { return totalTimePlayedLabel_; }

private:
    Collaborators shell_;
    std::vector<std::shared_ptr<AwardView>> viewArr_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::NavigationItem> titleBar_;
    std::shared_ptr<ui::Label> totalAwardsLabel_;
    std::shared_ptr<ui::Label> totalTimePlayedLabel_;
};

} // namespace screens
