/*
 * Draws a busy sign of twelve fading spokes and ties its visibility to whether it animates. The
 * turn is worked out from the canvas clock at each drawing, so the view stores no phase, only a
 * flag that `startAnimating` and `stopAnimating` switch. Layout files reach the same setters
 * through the property table at the end.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style)
{
    setFrame({0, 0, style == ActivityIndicatorStyle::WhiteLarge ? 37.0f : 20.0f, style == ActivityIndicatorStyle::WhiteLarge ? 37.0f : 20.0f});
    // A new view is not animating and hides when stopped, so it has to begin hidden.
    setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame), style_(ActivityIndicatorStyle::White)
{
    setHidden(true);
}

void ActivityIndicatorView::startAnimating()
{
    // Only a change of state asks for a redraw. A repeated start does not set the spokes back, as
    // their position comes from the clock, but it does show the view again if something else hid
    // it.
    if (!animating_) setNeedsDisplay();
    animating_ = true;
    if (hidesWhenStopped_) setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    if (animating_) setNeedsDisplay();
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    // Passing false reveals nothing: a hidden view stays hidden, and `startAnimating` then leaves
    // visibility to the caller.
    if (hides && !animating_) setHidden(true);
}

void ActivityIndicatorView::drawContent(Canvas& canvas) const
{
    constexpr int kSpokes = 12;
    const Rect area = bounds();
    const float radius = std::min(area.size.width, area.size.height) / 2;
    // An empty frame returns before `keepMoving` is called.
    if (radius <= 0) return;
    const Color color = style_ == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
    // The bright spoke steps round once a second; those behind it fade.
    const int lead = animating_ ? static_cast<int>(std::floor(canvas.now() * kSpokes)) % kSpokes : 0;
    // The clock gives the lead spoke: at 2.3 seconds, 2.3 * 12 = 27.6, floored to 27, and 27 % 12
    // = 3.
    if (animating_) canvas.keepMoving();
    const Point center = area.center();
    // In a 20 point view the radius is 10, so a spoke runs from 4.5 to 9.5 points off the center
    // and is 1.8 wide.
    const float inner = radius * 0.45f, outer = radius * 0.95f, half = radius * 0.09f;
    for (int i = 0; i < kSpokes; ++i) {
        // The quarter turn taken off puts spoke 0 at the top instead of at the right.
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kSpokes - std::numbers::pi_v<float> / 2;
        // `u` points outward along the spoke and `v` across it, both of length 1, so the corners
        // below are plain offsets in points.
        const Point u{std::cos(angle), std::sin(angle)}, v{-u.y, u.x};
        // Adding kSpokes keeps the remainder from going negative. With lead 3, spoke 3 is 0 behind
        // and keeps its full alpha; spoke 5 is 10 behind and keeps about a third. When stopped,
        // each spoke counts as 6 behind, an even 0.6.
        const int behind = animating_ ? (lead - i + kSpokes) % kSpokes : kSpokes / 2;
        Color spoke = color;
        spoke.a *= 1.0f - 0.8f * static_cast<float>(behind) / kSpokes;
        // The corners follow the outline round; swapping two would make the shape cross itself.
        const ShapeCorner corners[4] = {
            {{center.x + u.x * inner + v.x * half, center.y + u.y * inner + v.y * half}, spoke},
            {{center.x + u.x * outer + v.x * half, center.y + u.y * outer + v.y * half}, spoke},
            {{center.x + u.x * outer - v.x * half, center.y + u.y * outer - v.y * half}, spoke},
            {{center.x + u.x * inner - v.x * half, center.y + u.y * inner - v.y * half}, spoke},
        };
        canvas.fillShape(corners, 4);
    }
}

void ActivityIndicatorView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["animating"] = animating_;
}

const layout::ClassInfo& ActivityIndicatorView::layoutClass()
{
    // Static because `info` is handed the address of this list, which therefore has to live as
    // long as `info` does.
    static const std::vector<layout::Property> properties = {
        layout::property<ActivityIndicatorView>("style",
                                                [](ActivityIndicatorView& v, const nlohmann::json& j) {
                                                    v.setStyle(layout::choice<ActivityIndicatorStyle>(j, {{"whiteLarge", ActivityIndicatorStyle::WhiteLarge},
                                                                                                          {"white", ActivityIndicatorStyle::White},
                                                                                                          {"gray", ActivityIndicatorStyle::Gray}}));
                                                }),
        layout::property<ActivityIndicatorView>("hidesWhenStopped", [](ActivityIndicatorView& v, const nlohmann::json& j) { v.setHidesWhenStopped(layout::boolean(j)); }),
        layout::property<ActivityIndicatorView>("animating",
                                                [](ActivityIndicatorView& v, const nlohmann::json& j) {
                                                    // Going through start and stop, not the flag, keeps
                                                    // the hidden state in step.
                                                    if (layout::boolean(j)) v.startAnimating();
                                                    else v.stopAnimating();
                                                }),
    };
    static const layout::ClassInfo info = layout::describeClass<ActivityIndicatorView>("ActivityIndicatorView", &View::layoutClass(), &properties);
    return info;
}

} // namespace ui
