// Dragging the outline, the drop's match test, points, combos and the floating score labels.

#include <cstdio>

#include "game/GameParameters.h"
#include "game/MainViewController.h"
#include "game/MatchPoints.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "util/Util.h"

namespace game {

namespace {

// A share of the tile size: with tiles of 50 points, a drop up to 30 points off still matches.
constexpr double kMatchDistance = 0.6;
constexpr double kIndicatorDuration = 1.0;
constexpr float kIndicatorStartScale = 1.5f;
constexpr float kIndicatorEndScale = 0.8f;

// Compares the view the touch belongs to with the outline by identity. Without an outline the
// answer is false, so the callers below may use tileFrame_ once this returns true.
bool beganOn(const ui::Touch& touch, const std::shared_ptr<TileFrame>& outline)
{
    return outline && touch.view().get() == outline.get();
}

} // namespace

// The handlers take over every touch that reaches the screen; none goes further up.
void MainViewController::touchesBegan(const ui::Touch& touch)
{
    // No timer means play is stopped (pause, match animation, rebuild or game over), and touches
    // are then ignored.
    if (!timer()) return;
    if (!beganOn(touch, tileFrame_)) return;
    tileFrame_->setActivated(true);
    tileFrame_->setCenter(touch.locationInView(view()));
}

void MainViewController::touchesMoved(const ui::Touch& touch)
{
    if (!timer()) return;
    // The activated flag is set only by touchesBegan, so a touch that went down while the clock
    // was stopped cannot move the outline later.
    if (beganOn(touch, tileFrame_) && tileFrame_->activated()) tileFrame_->setCenter(touch.locationInView(view()));
}

void MainViewController::touchesEnded(const ui::Touch& touch)
{
    if (!timer()) return;
    // Lifting a finger anywhere but on an active outline counts as a miss and costs the player the
    // combo.
    if (!beganOn(touch, tileFrame_) || !tileFrame_->activated()) {
        selectionNotMatch();
        return;
    }
    tileFrame_->setActivated(false);
    const double distance = Util::computeDistance(tileFrame_->center(), matchCenterPoint_);
    if (distance <= kMatchDistance * tileSize_) {
        // The outline snaps to the exact place first, so the match animation starts there and not
        // where the finger let go.
        tileFrame_->setCenter(matchCenterPoint_);
        selectionMatched();
    } else {
        selectionNotMatch();
    }
}

// The order matters: round_.matched() takes the points from the target's time and updates the
// combo, which showScoreIndicator then reads back from the round. The clock stays stopped from
// here until beginPlaying runs again, so the animation costs the player no time.
void MainViewController::selectionMatched()
{
    if (paused_) return;
    if (const auto sounds = shell_.sounds.lock()) sounds->playCorrectSound();

    const MatchOutcome outcome = round_.matched();
    setScore(outcome.score);
    stopPlaying();
    showScoreIndicator(outcome.points, matchCenterPoint_);
    tileFrame_->showMatched(weakAs<MainViewController>());
}

void MainViewController::selectionNotMatch()
{
    if (paused_) return;
    if (const auto sounds = shell_.sounds.lock()) sounds->playWrongSound();
    round_.missed();
}

// Stores the score in the round and shows it padded to nine digits: 1250 becomes "000001250".
void MainViewController::setScore(std::int32_t score)
{
    round_.setScore(score);
    char text[16];
    std::snprintf(text, sizeof text, "%09d", score);
    scoreLabel_->setText(text);
}

void MainViewController::setCurrCombo(std::int32_t combo)
{
    round_.setCurrCombo(combo);
}

// Builds a pool of maxCombo transparent labels that showScoreIndicator uses in turn, so labels of
// quick matches in a row can fade out side by side.
void MainViewController::addScoreIndicators()
{
    const bool tablet = params_.kind == DeviceKind::Tablet;
    const ui::Rect frame = tablet ? ui::Rect{0, 0, 200, 80} : ui::Rect{0, 0, 100, 40};
    for (int i = 0; i < params_.maxCombo; ++i) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setTextColor(ui::Color::white());
        label->setBackgroundColor(ui::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBaselineAdjustment(ui::BaselineAdjustment::AlignCenters);
        label->setFont(ui::Font::boldSystemFont(tablet ? 40 : 20));
        label->setShadowColor(ui::Color::blue());
        label->setShadowOffset({2, 2});
        label->setAlpha(0);
        scoreIndicators_.push_back(label);
        view()->addSubview(label);
    }
}

void MainViewController::releaseScoreIndicators()
{
    for (const auto& label : scoreIndicators_) label->removeFromSuperview();
    scoreIndicators_.clear();
}

void MainViewController::showScoreIndicator(std::int32_t points, ui::Point at)
{
    // The cast to unsigned turns a negative index into a huge one (-1 becomes 4294967295), so this
    // one test rejects negative indexes, indexes past the end and an empty pool.
    if (static_cast<std::size_t>(static_cast<std::uint32_t>(scoreIdx_)) >= scoreIndicators_.size()) return;
    const auto& label = scoreIndicators_[static_cast<std::size_t>(scoreIdx_)];
    char text[32];
    const std::int32_t combo = round_.currCombo();
    // A match of 100 points shows "100" at combo 1 and "100 x3" at combo 3; the product itself is
    // not shown.
    if (combo < 2) std::snprintf(text, sizeof text, "%d", points);
    else std::snprintf(text, sizeof text, "%d x%d", points, combo);
    label->setText(text);
    // Wraps round the pool: with maxCombo 5 the index runs from 0 to 4 and then starts at 0 again.
    scoreIdx_ = (scoreIdx_ + 1) % params_.maxCombo;

    // The label floats from a third of a tile below the point to a third above it, shrinking and
    // fading on the way; with a tile size of 60 it starts at y + 20 and ends at y - 20.
    const double third = tileSize_ / 3;
    view()->bringSubviewToFront(label);
    label->setCenter({at.x, static_cast<float>(at.y + third)});
    label->setAlpha(1);
    label->setTransform(ui::Transform::makeScale(kIndicatorStartScale, kIndicatorStartScale));
    ui::animate(kIndicatorDuration, [&label, at, third] {
        label->setTransform(ui::Transform::makeScale(kIndicatorEndScale, kIndicatorEndScale));
        label->setCenter({at.x, static_cast<float>(at.y - third)});
        label->setAlpha(0);
    });
}

} // namespace game
