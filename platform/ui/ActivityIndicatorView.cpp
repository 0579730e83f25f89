#include "platform/ui/ActivityIndicatorView.h"

#include <nlohmann/json.hpp>

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style)
{
    setFrame({0, 0, style == ActivityIndicatorStyle::WhiteLarge ? 37.0f : 20.0f, style == ActivityIndicatorStyle::WhiteLarge ? 37.0f : 20.0f});
    setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame), style_(ActivityIndicatorStyle::White)
{
    setHidden(true);
}

void ActivityIndicatorView::startAnimating()
{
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
    if (hides && !animating_) setHidden(true);
}

void ActivityIndicatorView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["animating"] = animating_;
}

} // namespace ui
