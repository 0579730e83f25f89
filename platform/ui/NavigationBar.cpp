/*
 * Draws a bar with the top item's title and optional left button, and turns touches on that button
 * into its action. Touches, drawing and the driver's description all take the button's place from
 * leftItemFrame, which works it out afresh from the current top item, so they agree even after the
 * item changes. A touch sets tracking_ when it begins on the button, updates pressed_ as it moves,
 * and fires only if it also ends there.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/Touch.h"

namespace ui {

// Without an item or a left button the result is an empty rectangle, which drawContent recognises
// by its zero width. For a title of 8 characters the width is 8 * 7.5 + 20 = 80, and for 4 or
// fewer it is the minimum of 50. In a bar 44 high the button is 30 high and starts (44 - 30) / 2 =
// 7 below the top.
Rect NavigationBar::leftItemFrame() const
{
    auto item = topItem();
    if (!item || !item->leftBarButtonItem()) return {};
    // About the width of the title in the bar's 12-point bold font, plus the button's margins.
    const float width = std::max(50.0f, static_cast<float>(item->leftBarButtonItem()->title().size()) * 7.5f + 20.0f);
    const float height = std::min(30.0f, bounds().size.height);
    return {bounds().origin.x + 5, bounds().origin.y + (bounds().size.height - height) / 2, width, height};
}

// Only a touch that begins on the button is tracked, so one that slides onto it from elsewhere
// neither presses nor fires it.
void NavigationBar::touchesBegan(const Touch& touch)
{
    tracking_ = leftItemFrame().contains(touch.locationInView(this));
    setDrawn(pressed_, tracking_);
}

// Sliding off shows the button released but keeps tracking_, so sliding back presses it again.
void NavigationBar::touchesMoved(const Touch& touch)
{
    if (tracking_) setDrawn(pressed_, leftItemFrame().contains(touch.locationInView(this)));
}

void NavigationBar::touchesEnded(const Touch& touch)
{
    // Worked out before tracking_ is cleared. Both flags are reset before the trigger, so the
    // action finds the bar at rest.
    const bool fire = tracking_ && leftItemFrame().contains(touch.locationInView(this));
    tracking_ = false;
    setDrawn(pressed_, false);
    if (!fire) return;
    // The item stays alive through its action even when the action replaces it.
    if (auto item = topItem())
        if (auto button = item->leftBarButtonItem()) button->trigger();
}

namespace {
Color mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// Paints from back to front: the bar's face, the dark line along its lower edge, the title, then
// the button.
void NavigationBar::drawContent(Canvas& canvas) const
{
    const Rect area = bounds();
    const Color base = tint_.value_or(Color{0.36f, 0.45f, 0.6f, 1});
    const Color top = mix(base, Color::white(), 0.3f);
    const ShapeCorner face[4] = {{{area.minX(), area.minY()}, top},
                                 {{area.maxX(), area.minY()}, top},
                                 {{area.maxX(), area.maxY()}, base},
                                 {{area.minX(), area.maxY()}, base}};
    canvas.fillShape(face, 4);
    canvas.fillRect({area.minX(), area.maxY() - 1, area.size.width, 1}, mix(base, Color::black(), 0.4f));

    const auto item = topItem();
    if (!item) return;
    const Rect left = leftItemFrame();
    // The same margin is kept on both sides so that the title stays centred in the bar, not in the
    // space beside the button. With bounds starting at 0, a button 80 wide ends at 85, so the
    // margin is 93 and a bar 320 wide leaves the title 320 - 2 * 93 = 134.
    const float side = left.size.width > 0 ? left.maxX() + 8 : 8;
    canvas.drawText(item->title(), {Font::boldSystemFont(20), TextAlignment::Center, 1, Color::white(), {0, 0, 0, 0.5f}, {0, -1}},
                    {area.minX() + side, area.minY(), area.size.width - 2 * side, area.size.height});
    if (const auto& button = item->leftBarButtonItem(); button && left.size.width > 0) {
        // The button's face is a shade of the bar; its tint colours the title, as on the
        // flat bars of later systems, so a white tint on a light face never hides the title.
        const Color buttonFace = mix(base, Color::black(), 0.15f);
        canvas.fillRoundedRect(left, 5, pressed_ ? mix(buttonFace, Color::black(), 0.35f) : buttonFace);
        canvas.drawText(button->title(), {Font::boldSystemFont(12), TextAlignment::Center, 1, button->tintColor().value_or(Color::white()),
                                          Color::clear(), {}},
                        left);
    }
}

void NavigationBar::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    if (auto item = topItem()) {
        out["title"] = item->title();
        if (const auto& left = item->leftBarButtonItem()) {
            // In window coordinates, where the driver taps.
            const Rect f = leftItemFrame();
            // Both corners are converted and then subtracted, so any scaling between the bar and
            // the window shows in the reported width and height.
            const Point a = convertPoint(f.origin, nullptr), b = convertPoint({f.maxX(), f.maxY()}, nullptr);
            out["leftItem"] = {{"title", left->title()}, {"windowFrame", {a.x, a.y, b.x - a.x, b.y - a.y}}};
        }
    }
}

const layout::ClassInfo& NavigationBar::layoutClass()
{
    // Has to be static, because the description keeps a pointer to this table instead of a copy.
    // As function statics, both are made on the first call, and View's description is obtained by
    // a call as well, so the order in which source files are initialised does not matter.
    static const std::vector<layout::Property> properties = {
        layout::property<NavigationBar>("tintColor", [](NavigationBar& v, const nlohmann::json& j) { v.setTintColor(layout::color(j)); }),
    };
    static const layout::ClassInfo info = layout::describeClass<NavigationBar>("NavigationBar", &View::layoutClass(), &properties);
    return info;
}

} // namespace ui
