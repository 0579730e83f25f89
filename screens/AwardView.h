#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace screens {

// One row of the awards list: the award's icon with its number (a question mark while it is
// not completed), its title and description, a progress bar and the percentage. The row is
// the screen's width and `Util::getAwardViewHeight` high, placed in the list by its id, and is
// laid out once, when it is made. Held by a shared pointer.
class AwardView : public ui::View {
    struct Token {};

public:
    // The row of award `id` with its fraction of progress (clamped to 0..1). The award is
    // completed when the rounded percentage is 100, so 0.995 and more complete it.
    static std::shared_ptr<AwardView> create(int id, const std::string& title, const std::string& desc,
                                             const std::string& imgName, double percentage);

    // Use create: the row's subviews need the row held by a shared pointer.
    AwardView(Token, int id, const ui::Rect& frame);

    std::string className() const override { return "AwardView"; }

    bool completed() const { return completed_; }
    int idx() const { return idx_; }

    const std::shared_ptr<ui::ImageView>& awardIcon() const { return awardIcon_; }
    const std::shared_ptr<ui::Label>& awardIdx() const { return awardIdx_; }
    const std::shared_ptr<ui::Label>& awardTitle() const { return awardTitle_; }
    const std::shared_ptr<ui::Label>& awardDesc() const { return awardDesc_; }
    const std::shared_ptr<ui::View>& percentBg() const { return percentBg_; }
    const std::shared_ptr<ui::View>& percentBar() const { return percentBar_; }
    const std::shared_ptr<ui::Label>& percentLabel() const { return percentLabel_; }

private:
    void build(const std::string& title, const std::string& desc, const std::string& imgName, double percentage);

    int idx_;
    bool completed_ = false;
    std::shared_ptr<ui::ImageView> awardIcon_;
    std::shared_ptr<ui::Label> awardIdx_;
    std::shared_ptr<ui::Label> awardTitle_;
    std::shared_ptr<ui::Label> awardDesc_;
    std::shared_ptr<ui::View> percentBg_;
    std::shared_ptr<ui::View> percentBar_;
    std::shared_ptr<ui::Label> percentLabel_;
};

} // namespace screens
