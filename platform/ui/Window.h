#pragma once

#include <memory>
#include <optional>

#include "platform/ui/DamageRegion.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The root of what is drawn. A backend hands it the finger's events in window coordinates; it
// finds the touched view (the alerts first: while one shows, touches go to the topmost alert
// alone), keeps that view for the whole touch and delivers began, moved and ended to it.
//
// It also gathers what needs drawing again: the views in it mark the rectangles they cover
// when something they draw changes (View::setNeedsDisplay), and a backend asks for the moving
// views' areas once a frame (markMovingViews), then takes the region and draws only that.
class Window : public View {
public:
    Window() = default;
    explicit Window(const Rect& frame) : View(frame) {}
    ~Window() override;

    std::string className() const override { return "Window"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    // The key window: set by `makeKeyAndVisible`, not owned.
    static std::shared_ptr<Window> keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The controller whose view fills the window; setting one adds its view.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    void touchBegan(Point location);
    void touchMoved(Point location);
    void touchEnded(Point location);
    // A mouse wheel turned over `location`: the nearest scroll view under it, or above the view
    // there, that can still move that way scrolls by `delta` points (content offset, +y shows
    // what lies below). While an alert shows, only scroll views inside it. Answers whether one
    // scrolled.
    bool scrollWheel(Point location, Point delta);
    // The touch under way, or null.
    const Touch* activeTouch() const { return touch_ ? &*touch_ : nullptr; }
    // Forgets the touch under way: its view gets no more of it (only `trackingCancelled`).
    void cancelTouch();

    // Modal views (alerts) lie above every other subview, newest on top; while one is in the
    // window, touches go to the topmost alone. Adding one forgets a touch under way.
    void addModalView(std::shared_ptr<View> view);
    void removeModalView(const View* view);
    std::vector<std::shared_ptr<View>> modalViews() const;

    // Adds a rectangle in the coordinates of the window's frame to what needs drawing again
    // (cut to the window).
    void addDamage(const Rect& rect);
    // The whole window needs drawing again.
    void damageAll();
    bool needsDisplay() const { return !damage_.empty(); }
    bool isFullyDamaged() const { return fullyDamaged_; }
    const DamageRegion& damage() const { return damage_; }
    // Hands over what needs drawing again and starts afresh.
    DamageRegion takeDamage();
    // Marks the areas of the shown views that move at monotonic time `now` (running
    // animations and page curls, each with its subviews; views that change with time), and
    // those of the previous call: where they were drawn then, and where the views that have
    // stopped since came to rest. Answers whether anything moves still.
    bool markMovingViews(double now);

protected:
    void didAddSubview(View& subview) override;

private:
    std::shared_ptr<View> touchedView(Point location);
    void findMovingViews(const std::shared_ptr<View>& view, double now, std::vector<std::weak_ptr<View>>& moving,
                         std::vector<Rect>& areas) const;

    std::shared_ptr<ViewController> rootViewController_;
    std::optional<Touch> touch_;
    std::vector<std::weak_ptr<View>> modal_;
    DamageRegion damage_;
    bool fullyDamaged_ = false;
    std::vector<std::weak_ptr<View>> moving_; // found moving by the last markMovingViews
    std::vector<Rect> movingAreas_;           // and where they were then
};

} // namespace ui
