/*
 * Builds one row of the awards list from an id, texts and a fraction of progress. `create` works
 * out the frame from the id and the device's sizes, makes the row, and only then calls `build`,
 * which adds the subviews. The fraction is clamped and rounded first, since the rounded percentage
 * decides whether the award is completed, and that in turn picks the icon, number and colours.
 */
#include "screens/AwardView.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/AwardViewHeight.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr ui::Color kCompletedBackground{0.87109375f, 1.0f, 0.5625f, 1.0f};
constexpr const char* kIncompleteImage = "award_incomplete.png";

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Color& color, float fontSize, std::string text)
{
    auto label = ui::View::make<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBaselineAdjustment(ui::BaselineAdjustment::AlignCenters);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setText(std::move(text));
    return label;
}

// The format must take exactly one int. Sixteen bytes hold even the longest int with a percent
// sign, and `snprintf` would cut the text rather than run past the buffer.
std::string formatted(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::shared_ptr<AwardView> AwardView::create(int id, const std::string& title, const std::string& desc,
                                             const std::string& imgName, double percentage)
{
    const auto h = static_cast<float>(Util::getAwardViewHeight());
    const auto w = static_cast<float>(Util::getFrameWidth());
    // The vertical place comes from the id alone, so rows may be made in any order: with 60-point
    // rows, id 3 starts at 180.
    auto row = ui::View::make<AwardView>(Token{}, id, ui::Rect(0, static_cast<float>(id) * h, w, h));
    row->build(title, desc, imgName, percentage);
    return row;
}

AwardView::AwardView(Token, int id, const ui::Rect& frame) : ui::View(frame), idx_(id) {}

void AwardView::build(const std::string& title, const std::string& desc, const std::string& imgName, double percentage)
{
    const float h = frame().size.height;
    const float w = frame().size.width;

    // Anything below 0, NaN included, counts as no progress.
    double p = percentage;
    // NaN fails this test and then fails `p >= 0.0` as well, so it ends as 0. The clamp has to
    // come before `lround`, which gives no defined result for NaN.
    if (p > 1.0) p = 1.0;
    else if (!(p >= 0.0)) p = 0.0;
    // Completion follows the rounded number so that it agrees with the label: 399 matches of 400
    // give 99.75, which shows as 100% and completes the award.
    const int q = static_cast<int>(std::lround(p * 100.0));
    completed_ = q == 100;

    awardIcon_ = make<ui::ImageView>(ui::Rect(5, 5, h - 10, h - 10));
    awardIcon_->setContentMode(ui::ContentMode::ScaleToFill);

    // Same frame as the icon, so the number or question mark sits on top of it.
    awardIdx_ = make<ui::Label>(ui::Rect(5, 5, h - 10, h - 10));
    awardIdx_->setBackgroundColor(ui::Color::clear());
    awardIdx_->setTextAlignment(ui::TextAlignment::Center);
    awardIdx_->setBaselineAdjustment(ui::BaselineAdjustment::AlignCenters);

    awardTitle_ = makeLabel(ui::Rect(h, 2, w - h, 21), ui::Color::black(), 17, title);
    awardDesc_ = makeLabel(ui::Rect(h, 23, w - h, 17), ui::Color::darkGray(), 12, desc);
    percentBg_ = make<ui::View>(ui::Rect(h, 42, w - h - 40, 13));
    // The fill is inset by 2 points on every side of the track. With a width of 320 and a height
    // of 60 the track is 220 wide and a full bar 216; half progress gives 108. It uses the
    // unrounded fraction.
    percentBar_ = make<ui::View>(ui::Rect(h + 2, 44, (w - h - 44) * static_cast<float>(p), 9));
    percentLabel_ = makeLabel(ui::Rect(w - 35, 40, 35, 15), ui::Color::darkGray(), 12, formatted("%d%%", q));

    if (completed_) {
        setBackgroundColor(kCompletedBackground);
        awardIcon_->setImage(Util::getImage(imgName));
        awardIdx_->setText(formatted("%02d", idx_ + 1));
        awardIdx_->setFont(ui::Font::systemFont(17));
        awardIdx_->setTextColor(ui::Color::darkGray());
        percentBg_->setBackgroundColor(ui::Color::darkGray());
        percentBar_->setBackgroundColor(ui::Color::green());
    } else {
        setBackgroundColor(ui::Color::lightGray());
        awardIcon_->setImage(Util::getImage(kIncompleteImage));
        awardIdx_->setText("?");
        awardIdx_->setFont(ui::Font::systemFont(24));
        awardIdx_->setTextColor(ui::Color::white());
        percentBg_->setBackgroundColor(ui::Color::gray());
        percentBar_->setBackgroundColor(ui::Color::yellow());
    }

    // Later subviews are drawn over earlier ones, so the number must follow the icon and the fill
    // must follow its track.
    addSubview(awardIcon_);
    addSubview(awardIdx_);
    addSubview(awardTitle_);
    addSubview(awardDesc_);
    addSubview(percentBg_);
    addSubview(percentBar_);
    addSubview(percentLabel_);
}

} // namespace screens
