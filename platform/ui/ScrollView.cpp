/*
 * Turns finger travel and wheel steps into content offsets. A drag starts in touchesBegan, shifts
 * the offset at each touchesMoved and takes its last step in touchesEnded; the later two do
 * nothing unless a drag has begun. Each offset these methods set goes through clamped first.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/Touch.h"

namespace ui {

Point ScrollView::clamped(Point offset) const
{
    // The max with zero holds content smaller than the view at offset 0 and gives clamp a valid
    // range. Content 500 wide in a view 320 wide allows x from 0 to 180.
    const float maxX = std::max(0.0f, contentSize_.width - bounds().size.width);
    const float maxY = std::max(0.0f, contentSize_.height - bounds().size.height);
    return {std::clamp(offset.x, 0.0f, maxX), std::clamp(offset.y, 0.0f, maxY)};
}

bool ScrollView::scrollBy(Point delta)
{
    if (!scrollEnabled_) return false;
    const Point before = contentOffset();
    const Point after = clamped({before.x + delta.x, before.y + delta.y});
    if (after.x == before.x && after.y == before.y) return false;
    setContentOffset(after);
    return true;
}

void ScrollView::touchesBegan(const Touch& touch)
{
    if (!scrollEnabled_) return;
    // In window coordinates: the view's own coordinates move with the drag.
    dragStartLocation_ = touch.windowLocation();
    dragging_ = true;
}

void ScrollView::touchesMoved(const Touch& touch)
{
    if (!dragging_) return;
    // The finger's travel, measured in this view's superview's scale.
    const Point start = convertPointFrom(dragStartLocation_, nullptr);
    // Both points are converted with the same bounds, so the current offset cancels out of their
    // difference.
    const Point here = convertPointFrom(touch.windowLocation(), nullptr);
    // The offset moves against the finger: in an unscaled view, a finger going 10 up raises y by
    // 10.
    setContentOffset(clamped({contentOffset().x - (here.x - start.x), contentOffset().y - (here.y - start.y)}));
    dragStartLocation_ = touch.windowLocation();
}

void ScrollView::touchesEnded(const Touch& touch)
{
    if (!dragging_) return;
    touchesMoved(touch);
    dragging_ = false;
}

void ScrollView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["contentSize"] = {contentSize_.width, contentSize_.height};
    out["contentOffset"] = {contentOffset().x, contentOffset().y};
}

const layout::ClassInfo& ScrollView::layoutClass()
{
    static const std::vector<layout::Property> properties = {
        layout::property<ScrollView>("contentSize", [](ScrollView& v, const nlohmann::json& j) { v.setContentSize(layout::size(j)); }),
        layout::property<ScrollView>("scrollEnabled", [](ScrollView& v, const nlohmann::json& j) { v.setScrollEnabled(layout::boolean(j)); }),
    };
    static const layout::ClassInfo info = layout::describeClass<ScrollView>("ScrollView", &View::layoutClass(), &properties);
    return info;
}

} // namespace ui
