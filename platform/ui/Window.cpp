/*
 * Stands at the root of a view tree, sending touches and wheel turns to views and gathering what
 * must be redrawn. touchBegan picks a view through touchedView, and later moves and the end go to
 * that same view wherever the finger is by then; adding a modal view cancels the touch under way.
 * Changed areas collect through addDamage until takeDamage hands them over and starts empty.
 * markMovingViews adds what animations changed, so it has to run before takeDamage for a drawing
 * to include them.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

// Held weakly, so being key does not keep a window alive; once it has gone, keyWindow gives null.
std::weak_ptr<Window>& keySlot()
{
    static std::weak_ptr<Window> key;
    return key;
}

} // namespace

Window::~Window() = default;

std::shared_ptr<Window> Window::keyWindow() { return keySlot().lock(); }

void Window::makeKeyAndVisible()
{
    keySlot() = sharedAs<Window>();
    setHidden(false);
    AlertView::presentWaitingAlerts(*this);
}

bool Window::isKeyWindow() const { return keySlot().lock().get() == this; }

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (rootViewController_ == controller) return;
    // Asking first keeps a controller whose view was never loaded from loading it just to have it
    // removed.
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        auto old = rootViewController_->view();
        if (old->superview().get() == this) old->removeFromSuperview();
    }
    rootViewController_ = std::move(controller);
    if (rootViewController_) {
        auto view = rootViewController_->view();
        view->setFrame(bounds());
        addSubview(view);
    }
}

std::vector<std::shared_ptr<View>> Window::modalViews() const
{
    std::vector<std::shared_ptr<View>> views;
    for (const auto& weak : modal_)
        if (auto view = weak.lock(); view && view->superview().get() == this) views.push_back(view);
    return views;
}

void Window::addModalView(std::shared_ptr<View> view)
{
    if (!view) return;
    // Removing first gives a view added twice a single entry, now the newest.
    removeModalView(view.get());
    // Listed before addSubview, so didAddSubview already counts it among the modal views.
    modal_.push_back(view);
    cancelTouch();
    addSubview(std::move(view));
}

void Window::removeModalView(const View* view)
{
    std::erase_if(modal_, [&](const std::weak_ptr<View>& weak) {
        auto held = weak.lock();
        return !held || held.get() == view;
    });
    // The loop ends at the removal, which changes the list it walks.
    for (const auto& sub : subviews())
        if (sub.get() == view) {
            sub->removeFromSuperview();
            break;
        }
}

void Window::didAddSubview(View&)
{
    // Modal views stay above everything else, newest on top.
    for (const auto& modal : modalViews()) bringSubviewToFront(modal.get());
}

std::shared_ptr<View> Window::touchedView(Point location)
{
    const auto modal = modalViews();
    if (!modal.empty()) {
        // The topmost modal view takes every touch, on its buttons or anywhere else.
        const auto& top = modal.back();
        auto hit = top->hitTest(top->convertPointFrom(location, nullptr));
        return hit ? hit : top;
    }
    return hitTest(location);
}

bool Window::scrollWheel(Point location, Point delta)
{
    for (auto view = touchedView(location); view; view = view->superview()) {
        // An inner scroll view at its end hands the wheel on to the one around it.
        if (auto* scroll = dynamic_cast<ScrollView*>(view.get()); scroll && scroll->scrollBy(delta)) return true;
    }
    return false;
}

void Window::addDamage(const Rect& rect)
{
    if (fullyDamaged_) return;
    const Rect all = frame();
    const Rect cut = intersectRect(rect, all);
    if (isEmptyRect(cut)) return;
    damage_.add(cut);
    // Once one rectangle covers the frame, later calls return at once until takeDamage.
    for (const Rect& held : damage_.rects())
        if (held.minX() <= all.minX() && held.minY() <= all.minY() && held.maxX() >= all.maxX() && held.maxY() >= all.maxY())
            fullyDamaged_ = true;
}

void Window::damageAll()
{
    damage_.clear();
    // Cleared so that addDamage does not return early; set again after it because an empty frame
    // adds nothing.
    fullyDamaged_ = false;
    addDamage(frame());
    fullyDamaged_ = true;
}

DamageRegion Window::takeDamage()
{
    DamageRegion taken = std::move(damage_);
    damage_.clear();
    fullyDamaged_ = false;
    return taken;
}

void Window::findMovingViews(const std::shared_ptr<View>& view, double now, std::vector<std::weak_ptr<View>>& moving,
                             std::vector<Rect>& areas) const
{
    if (view->isHidden()) return;
    if (view->isAnimating(now) || view->changesWithTime()) {
        // Its area holds its subviews: they need no look of their own.
        moving.push_back(view);
        areas.push_back(view->areaInWindow());
        return;
    }
    for (const auto& sub : view->subviews()) findMovingViews(sub, now, moving, areas);
}

bool Window::markMovingViews(double now)
{
    std::vector<std::weak_ptr<View>> moving;
    std::vector<Rect> areas;
    auto self = sharedAs<View>();
    if (self) findMovingViews(self, now, moving, areas);
    // A view that stopped since the last call is marked once more, at its resting place.
    for (const auto& weak : moving_) {
        auto view = weak.lock();
        if (!view) continue;
        const bool stillMoving = std::any_of(moving.begin(), moving.end(), [&](const auto& w) { return w.lock() == view; });
        if (!stillMoving && view->window().get() == this) addDamage(view->areaInWindow());
    }
    // Both sets are needed, one for what was uncovered and one for what is now covered: a view 10
    // wide moving from x 0 to x 5 marks 0 to 10 and 5 to 15.
    for (const Rect& area : movingAreas_) addDamage(area);
    for (const Rect& area : areas) addDamage(area);
    moving_ = std::move(moving);
    movingAreas_ = std::move(areas);
    return !moving_.empty();
}

void Window::touchBegan(Point location)
{
    // A touch still open ends where it last was, so its view gets an end before another touch
    // begins.
    if (touch_) touchEnded(touch_->windowLocation());
    auto view = touchedView(location);
    if (!view) return;
    touch_.emplace(view, location);
    // The handler gets a copy, since it may put up a modal view, whose cancelTouch empties touch_.
    const Touch touch = *touch_;
    view->touchesBegan(touch);
}

void Window::touchMoved(Point location)
{
    if (!touch_) return;
    touch_->moveTo(location, TouchPhase::Moved);
    const Touch touch = *touch_;
    touch.view()->touchesMoved(touch);
}

void Window::touchEnded(Point location)
{
    if (!touch_) return;
    touch_->moveTo(location, TouchPhase::Ended);
    const Touch touch = *touch_;
    // Emptied before the handler runs, so a modal view added from it finds no touch to cancel and
    // the view does not get trackingCancelled on top of its end.
    touch_.reset();
    touch.view()->touchesEnded(touch);
}

void Window::cancelTouch()
{
    if (!touch_) return;
    auto view = touch_->view();
    touch_.reset();
    view->trackingCancelled();
}

const layout::ClassInfo& Window::layoutClass()
{
    static const layout::ClassInfo info = layout::describeClass<Window>("Window", &View::layoutClass(), nullptr);
    return info;
}

} // namespace ui
