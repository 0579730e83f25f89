#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/AnimationState.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transform.h"

namespace ui {

namespace layout {
struct ClassInfo;
}
class Canvas;
class ViewController;
class Window;
struct RunningTransition;

// A rectangle of the screen with its subviews. A backend walks the tree from the window,
// subviews back to front, and draws each view's background colour and then what its class
// draws through drawContent, at the presentation values. A class says in its own file what it
// draws, how the driver describes it and what layout files set on it (platform/ui/LAYOUTS.md,
// "Adding a view class"). A setter of anything drawn marks the part of the window the view covers
// (before and after the change) as needing a redraw (Window::addDamage).
//
// Geometry follows the platform: the centre is in the superview's coordinates and does not
// depend on the transform; the bounds give the view's own coordinates (their origin is the
// scroll offset); the transform applies about the centre; the frame is the bounding box of the
// transformed bounds. Setting the frame keeps the transform: the centre becomes the frame's
// middle and the bounds take the size that the transform turns into the frame's size.
class View : public Responder {
public:
    template <class T = View, class... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown by the driver and used in layout files.
    virtual std::string className() const { return "View"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& transform);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Drawing of the subviews is cut to the bounds (scroll views do this by default).
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A name the automation driver shows and finds the view by.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The outlet name the view had in its layout file, if any (for the driver).
    const std::string& outletName() const { return outletName_; }
    void setOutletName(std::string name) { outletName_ = std::move(name); }

    // What a backend draws: the model values, or the running animations' values now.
    Point presentationCenter() const;
    float presentationAlpha() const;
    Transform presentationTransform() const;
    // The page curl running on this view as a container, or null.
    const RunningTransition* runningTransition() const { return transition_.get(); }
    // Whether a presentation value of the view or a page curl on it still moves at `now`.
    bool isAnimating(double now) const;
    // Whether what the view shows changes with time alone (a turning activity indicator).
    virtual bool changesWithTime() const { return false; }
    // What the class draws over the background colour, in the view's own coordinates: the
    // backend calls it while drawing the tree, before the subviews. A plain view draws nothing
    // more.
    virtual void drawContent(Canvas& /*canvas*/) const {}

    // The bounding box, in the coordinates of the tree's root, of what this view and its shown
    // subviews draw with their presentation values now, cut by the views above that clip.
    // Empty when the view is squashed flat or clipped away.
    Rect areaInWindow() const;
    // Marks areaInWindow as needing a redraw in the window at the root (nothing outside one).
    void setNeedsDisplay() const;

    // The tree. Subviews are in order back to front; the superview is not owned.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top; a view that has a superview leaves it first.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    // Next to a sibling; on top when the sibling is not a subview.
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    template <class T>
    void insertSubviewAbove(std::shared_ptr<View> view, const std::shared_ptr<T>& sibling)
    {
        insertSubviewAbove(std::move(view), static_cast<const View*>(sibling.get()));
    }
    template <class T>
    void insertSubviewBelow(std::shared_ptr<View> view, const std::shared_ptr<T>& sibling)
    {
        insertSubviewBelow(std::move(view), static_cast<const View*>(sibling.get()));
    }
    template <class T>
    void bringSubviewToFront(const std::shared_ptr<T>& view)
    {
        bringSubviewToFront(static_cast<const View*>(view.get()));
    }
    template <class T>
    void sendSubviewToBack(const std::shared_ptr<T>& view)
    {
        sendSubviewToBack(static_cast<const View*>(view.get()));
    }
    void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;
    // The window at the root of the tree, or null.
    std::shared_ptr<Window> window() const;
    // This view or the first descendant (depth first, in order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // Points between coordinate spaces. A null view stands for the window (the root of the
    // tree when the view is in none).
    Point convertPoint(Point point, const View* toView) const;
    Point convertPointFrom(Point point, const View* fromView) const;
    Point convertFromSuperview(Point point) const;
    Point convertToSuperview(Point point) const;

    // Hit testing with a point in this view's coordinates: the frontmost descendant (or this
    // view) that takes touches under the point. Hidden views, views with alpha below 0.01 and
    // views that take no touches are skipped with their subviews.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // A view's next responder is its controller when it is one's view, else its superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // The controller whose view this is, or null (also once that controller has gone).
    std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }

    // The driver's description of the view: its class's readable properties ("frame" in the
    // superview's coordinates, "windowFrame" the bounding box in the window's). Subclasses add
    // theirs after calling the base.
    virtual void describeForDriver(nlohmann::json& out) const;

    // The window forgot a touch that began on this view (an alert came up over it): no touch
    // handler runs for it any more; controls drop their highlight here.
    virtual void trackingCancelled() {}

protected:
    // Told after a subview joined this view (added or inserted).
    virtual void didAddSubview(View& subview) {}
    // The rectangle in the view's own coordinates that its drawing may cover: the bounds, or
    // more for a view that draws beyond them.
    virtual Rect drawnBounds() const { return bounds_; }
    // Stores a drawn property and marks the view when it changed.
    template <class T, class V>
    void setDrawn(T& field, V&& value)
    {
        if (field == value) return;
        field = std::forward<V>(value);
        setNeedsDisplay();
    }
    // The same for a property that changes drawnBounds: the old area is marked too.
    template <class T, class V>
    void setDrawnArea(T& field, V&& value)
    {
        if (field == value) return;
        setNeedsDisplay();
        field = std::forward<V>(value);
        setNeedsDisplay();
    }

private:
    friend class ViewController;
    friend class TransitionAccess;

    void adopt(std::shared_ptr<View>& view);
    // The view's own coordinates to its superview's, with the presentation values now.
    Transform presentationToSuperview() const;
    // What the view (shown or not, when `evenHidden`) and its shown subviews draw, through
    // `toRoot` (the view's coordinates to the root's).
    static Rect subtreeArea(const View& view, const Transform& toRoot, bool evenHidden);
    std::vector<std::shared_ptr<View>>::iterator find(const View* view);

    Point center_;
    Rect bounds_;
    Transform transform_;
    float alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    int tag_ = 0;
    std::string name_;
    std::string outletName_;

    std::optional<detail::PropertyAnimation<Point>> centerAnim_;
    std::optional<detail::PropertyAnimation<float>> alphaAnim_;
    std::optional<detail::PropertyAnimation<Transform>> transformAnim_;
    std::shared_ptr<RunningTransition> transition_;

    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    // The controller does not own its view's link back to it: the view may outlive it.
    std::weak_ptr<ViewController> controller_;
};

} // namespace ui
