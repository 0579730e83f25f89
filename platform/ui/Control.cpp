#include "platform/ui/Control.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Touch.h"

namespace ui {

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled_) {
        tracking_ = false;
        highlighted_ = false;
    }
}

ControlState Control::state() const
{
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::sendActions()
{
    // An action may remove or replace the actions (or free the screen): run a copy.
    const auto actions = actions_;
    for (const auto& action : actions)
        if (action) action();
}

std::shared_ptr<View> Control::hitTest(Point point)
{
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::isNear(const Touch& touch) const
{
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touch& touch)
{
    if (!enabled_) return;
    tracking_ = true;
    highlighted_ = true;
}

void Control::touchesMoved(const Touch& touch)
{
    if (!tracking_) return;
    highlighted_ = isNear(touch);
}

void Control::touchesEnded(const Touch& touch)
{
    if (!tracking_) return;
    tracking_ = false;
    highlighted_ = false;
    if (enabled_ && isNear(touch)) sendActions();
}

void Control::trackingCancelled()
{
    tracking_ = false;
    highlighted_ = false;
}

void Control::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["enabled"] = enabled_;
    if (selected_) out["selected"] = true;
    if (highlighted_) out["highlighted"] = true;
}

} // namespace ui
