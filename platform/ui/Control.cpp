/*
 * Turns touches into a highlight and, when the finger lifts near the control, into actions.
 * touchesBegan starts tracking; moves and lifts count only while it lasts, and disabling or
 * cancelling ends it. Each setter notes the state before its change, so a redraw is requested only
 * if the resulting state differs: selecting a disabled control requests none.
 */
#include "platform/ui/Control.h"

#include <nlohmann/json.hpp>

#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/Touch.h"

namespace ui {

void Control::stateChangedFrom(ControlState before)
{
    if (state() != before) setNeedsDisplay();
}

void Control::setEnabled(bool enabled)
{
    const ControlState before = state();
    enabled_ = enabled;
    // Ending the tracking here means a finger still down sends no action when it lifts, even if
    // the control is enabled again meanwhile.
    if (!enabled_) {
        tracking_ = false;
        highlighted_ = false;
    }
    stateChangedFrom(before);
}

void Control::setSelected(bool selected)
{
    const ControlState before = state();
    selected_ = selected;
    stateChangedFrom(before);
}

void Control::setHighlighted(bool highlighted)
{
    const ControlState before = state();
    highlighted_ = highlighted;
    stateChangedFrom(before);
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
    // Returning before the base call keeps subviews from being hit too.
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::isNear(const Touch& touch) const
{
    // A negative inset grows the bounds on every side: a 100 by 40 control accepts touches over
    // 240 by 180.
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touch& touch)
{
    if (!enabled_) return;
    tracking_ = true;
    setHighlighted(true);
}

void Control::touchesMoved(const Touch& touch)
{
    if (!tracking_) return;
    setHighlighted(isNear(touch));
}

void Control::touchesEnded(const Touch& touch)
{
    if (!tracking_) return;
    // Tracking and highlight are cleared before the actions run, so an action finds the control at
    // rest. sendActions stays last because an action may free the control.
    tracking_ = false;
    setHighlighted(false);
    if (enabled_ && isNear(touch)) sendActions();
}

void Control::trackingCancelled()
{
    tracking_ = false;
    setHighlighted(false);
}

void Control::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["enabled"] = enabled_;
    if (selected_) out["selected"] = true;
    if (highlighted_) out["highlighted"] = true;
}

const layout::ClassInfo& Control::layoutClass()
{
    static const std::vector<layout::Property> properties = {
        layout::property<Control>("enabled", [](Control& v, const nlohmann::json& j) { v.setEnabled(layout::boolean(j)); }),
        layout::property<Control>("selected", [](Control& v, const nlohmann::json& j) { v.setSelected(layout::boolean(j)); }),
    };
    static const layout::ClassInfo info = [] {
        layout::ClassInfo control = layout::describeClass<Control>("Control", &View::layoutClass(), &properties);
        control.isControl = true;
        return control;
    }();
    return info;
}

} // namespace ui
