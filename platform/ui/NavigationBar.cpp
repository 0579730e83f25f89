#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/Touch.h"

namespace ui {

Rect NavigationBar::leftItemFrame() const
{
    auto item = topItem();
    if (!item || !item->leftBarButtonItem()) return {};
    // About the width of the title in the bar's 12-point bold font, plus the button's margins.
    const float width = std::max(50.0f, static_cast<float>(item->leftBarButtonItem()->title().size()) * 7.5f + 20.0f);
    const float height = std::min(30.0f, bounds().size.height);
    return {bounds().origin.x + 5, bounds().origin.y + (bounds().size.height - height) / 2, width, height};
}

void NavigationBar::touchesBegan(const Touch& touch)
{
    tracking_ = leftItemFrame().contains(touch.locationInView(this));
    setDrawn(pressed_, tracking_);
}

void NavigationBar::touchesMoved(const Touch& touch)
{
    if (tracking_) setDrawn(pressed_, leftItemFrame().contains(touch.locationInView(this)));
}

void NavigationBar::touchesEnded(const Touch& touch)
{
    const bool fire = tracking_ && leftItemFrame().contains(touch.locationInView(this));
    tracking_ = false;
    setDrawn(pressed_, false);
    if (!fire) return;
    // The item stays alive through its action even when the action replaces it.
    if (auto item = topItem())
        if (auto button = item->leftBarButtonItem()) button->trigger();
}

void NavigationBar::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    if (auto item = topItem()) {
        out["title"] = item->title();
        if (const auto& left = item->leftBarButtonItem()) {
            // In window coordinates, where the driver taps.
            const Rect f = leftItemFrame();
            const Point a = convertPoint(f.origin, nullptr), b = convertPoint({f.maxX(), f.maxY()}, nullptr);
            out["leftItem"] = {{"title", left->title()}, {"windowFrame", {a.x, a.y, b.x - a.x, b.y - a.y}}};
        }
    }
}

} // namespace ui
