/*
 * Keeps the view tree: geometry, subview order, point conversion, hit testing and the marking of
 * areas to redraw. A superview owns its subviews and they point back weakly. Setters store the new
 * value at once, while the areas to redraw are worked out from the presentation values, which an
 * animation may still be moving. A setter that can change the covered area marks it before and
 * after the change, so that both the old and the new place are repainted. Hit testing and point
 * conversion use the stored values.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/ui/DamageRegion.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

double now() { return fnd::clock().monotonic(); }

nlohmann::json rectJson(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

} // namespace

View::View() = default;

View::View(const Rect& frame) { setFrame(frame); }

View::~View()
{
    // Subviews that have other owners live on, now without a superview.
    for (auto& sub : subviews_) sub->superview_.reset();
}

Rect View::frame() const
{
    // The box is laid around the origin so that the linear part works about the centre; centre and
    // translation are added afterwards. Without a transform, a view of 100 by 40 centred at (60,
    // 30) gives the frame {10, 10, 100, 40}.
    const Size size = bounds_.size;
    const Rect local{-size.width * 0.5f, -size.height * 0.5f, size.width, size.height};
    Rect r = transform_.isIdentity() ? local : Transform{transform_.a, transform_.b, transform_.c, transform_.d, 0, 0}.applyToRect(local);
    r.origin.x += center_.x + transform_.tx;
    r.origin.y += center_.y + transform_.ty;
    return r;
}

void View::setFrame(const Rect& frame)
{
    Size size{frame.maxX() - frame.minX(), frame.maxY() - frame.minY()};
    if (!transform_.isIdentity()) {
        const Transform linear{transform_.a, transform_.b, transform_.c, transform_.d, 0, 0};
        // A frame describes the transformed view, so its size is taken back through the inverse
        // linear part: at scale 2, a frame 100 wide gives bounds 50 wide.
        const Rect local = linear.inverted().applyToRect({0, 0, size.width, size.height});
        size = local.size;
    }
    setBounds({bounds_.origin, size});
    // The bounds kept their origin above, so a new frame does not scroll the content. The
    // translation is taken off here because frame() adds it again.
    setCenter({frame.midX() - transform_.tx, frame.midY() - transform_.ty});
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == bounds_) return;
    setNeedsDisplay();
    bounds_ = bounds;
    setNeedsDisplay();
}

void View::setCenter(Point center)
{
    const Point shown = presentationCenter();
    // During an animation the view may be shown away from center_, so setting the value it already
    // has can still move it on screen. Marking is skipped only when the new, the stored and the
    // shown centre are all equal.
    const bool seen = center != center_ || shown != center_;
    if (seen) setNeedsDisplay();
    // The shown value was read beforehand, since this call may change the animation state it is
    // worked out from.
    detail::propertyWillChange(centerAnim_, shown, now());
    center_ = center;
    if (seen) setNeedsDisplay();
}

void View::setTransform(const Transform& transform)
{
    const Transform shown = presentationTransform();
    const bool seen = transform != transform_ || shown != transform_;
    if (seen) setNeedsDisplay();
    detail::propertyWillChange(transformAnim_, shown, now());
    transform_ = transform;
    if (seen) setNeedsDisplay();
}

void View::setAlpha(float alpha)
{
    // Clamped before the comparison, so setting 1.5 on a view resting at 1 counts as no change.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    const float shown = presentationAlpha();
    detail::propertyWillChange(alphaAnim_, shown, now());
    const bool seen = alpha != alpha_ || shown != alpha_;
    alpha_ = alpha;
    // Alpha does not alter the covered area, so one mark is enough.
    if (seen) setNeedsDisplay();
}

void View::setHidden(bool hidden)
{
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // One mark serves both showing and hiding, because areaInWindow measures this view even while
    // its own flag says hidden.
    setNeedsDisplay();
}

void View::setBackgroundColor(const Color& color)
{
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == clipsToBounds_) return;
    // Clipping decides how far the subviews reach, so the area is marked under the old setting and
    // again under the new one.
    setNeedsDisplay();
    clipsToBounds_ = clips;
    setNeedsDisplay();
}

bool View::isAnimating(double at) const
{
    // Animation state can outlast its end, so the time is compared as well. The end itself is
    // excluded: an animation ending at 2.0 counts at 1.9 but not at 2.0.
    auto moves = [at](const auto& anim) { return anim && at < anim->group->end(); };
    return moves(centerAnim_) || moves(alphaAnim_) || moves(transformAnim_) ||
           (transition_ && at < transition_->start + transition_->duration);
}

Transform View::presentationToSuperview() const
{
    const Point shownCenter = presentationCenter();
    // Steps apply from left to right: the bounds' centre goes to the origin, the transform works
    // about it, and the result moves to the shown centre. With bounds {0, 50, 100, 100}, centre
    // (50, 50) and no transform, the point (0, 50) becomes (-50, -50) and then (0, 0).
    return Transform::makeTranslation(-bounds_.midX(), -bounds_.midY())
        .concat(presentationTransform())
        .concat(Transform::makeTranslation(shownCenter.x, shownCenter.y));
}

Rect View::subtreeArea(const View& view, const Transform& toRoot, bool evenHidden)
{
    // evenHidden is set only for the view the question is about; the recursion passes false, so
    // hidden descendants add nothing.
    if (view.hidden_ && !evenHidden) return {};
    if (std::fabs(toRoot.determinant()) < 1e-9f) return {}; // squashed flat: nothing drawn
    Rect inside;
    auto add = [&](const std::vector<std::shared_ptr<View>>& views) {
        for (const auto& sub : views) inside = unionRect(inside, subtreeArea(*sub, sub->presentationToSuperview().concat(toRoot), false));
    };
    add(view.subviews_);
    // A page curl also draws the old page over or under the new one.
    if (view.transition_) add(view.transition_->oldSubviews);
    // Clipping cuts only what the subviews draw; the view's own drawnBounds are added uncut. Under
    // a rotation these rectangles are bounding boxes, so the area may come out larger than what is
    // drawn, not smaller.
    if (view.clipsToBounds_) inside = intersectRect(inside, toRoot.applyToRect(view.bounds_));
    return unionRect(toRoot.applyToRect(view.drawnBounds()), inside);
}

Rect View::areaInWindow() const
{
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_.lock().get()) chain.push_back(v);
    std::vector<Transform> toRoot(chain.size());
    Transform m;
    // Runs from the root down, so that each view's map is its own step followed by those of its
    // ancestors. The unsigned index stops before it would wrap: a chain of three gives 2, 1, 0.
    for (std::size_t i = chain.size(); i-- > 0;) {
        m = chain[i]->presentationToSuperview().concat(m);
        toRoot[i] = m;
    }
    Rect area = subtreeArea(*this, toRoot[0], true);
    // Index 0 is this view, whose clipping subtreeArea has already applied; each clipping ancestor
    // then cuts the area further.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (chain[i]->clipsToBounds_) area = intersectRect(area, toRoot[i].applyToRect(chain[i]->bounds_));
    return area;
}

void View::setNeedsDisplay() const
{
    // Superviews are owned above: walking raw pointers up the tree is safe.
    const View* root = this;
    for (const View* parent = superview_.lock().get(); parent; parent = parent->superview_.lock().get()) {
        if (parent->hidden_) return; // not shown: the ancestor marks its area when it shows again
        root = parent;
    }
    const auto* window = dynamic_cast<const Window*>(root);
    // Without a window at the root there is nothing to mark, and a fully damaged window would gain
    // nothing from the tree walk in areaInWindow.
    if (!window || window->isFullyDamaged()) return;
    const_cast<Window*>(window)->addDamage(areaInWindow());
}

Point View::presentationCenter() const { return detail::presentationValue(centerAnim_, center_, now()); }
float View::presentationAlpha() const { return detail::presentationValue(alphaAnim_, alpha_, now()); }
Transform View::presentationTransform() const { return detail::presentationValue(transformAnim_, transform_, now()); }

std::vector<std::shared_ptr<View>>::iterator View::find(const View* view)
{
    return std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& sub) { return sub.get() == view; });
}

void View::adopt(std::shared_ptr<View>& view)
{
    if (!view) throw std::invalid_argument("View: no subview given");
    // A cycle would make the walks up and down the tree endless. The checks come before the view
    // leaves its old superview, so a throw from here leaves the tree as it was.
    if (view.get() == this || isDescendantOf(view.get()))
        throw std::invalid_argument("View: a view cannot become a subview of itself or of its own subview");
    auto self = sharedAs<View>();
    if (!self) throw std::logic_error("View: a view with subviews must be held by a shared pointer (View::make)");
    view->removeFromSuperview();
    view->superview_ = self;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    // A view already here moves: count the index without it.
    if (view && view->superview_.lock().get() == this) {
        // adopt takes the view out first, which moves the later ones down by one. In A, B, C,
        // moving A to index 2 turns the index into 1 and gives B, A, C.
        auto it = find(view.get());
        if (static_cast<std::size_t>(it - subviews_.begin()) < index && index > 0) --index;
    }
    adopt(view);
    // An index past the end puts the view last, which is the front.
    index = std::min(index, subviews_.size());
    // Taken before the pointer is moved into the list, since view is null afterwards.
    View& added = *view;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    added.setNeedsDisplay();
    didAddSubview(added);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    if (!view || view.get() == sibling) return;
    // Once the view is out, the sibling's position is counted without it, and insertSubview has no
    // index to correct.
    if (view->superview_.lock().get() == this) view->removeFromSuperview();
    auto it = find(sibling);
    // A sibling that is not among the subviews sends the view to the front.
    insertSubview(std::move(view), it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    if (!view || view.get() == sibling) return;
    if (view->superview_.lock().get() == this) view->removeFromSuperview();
    auto it = find(sibling);
    // Taking the sibling's own index pushes the sibling one place forward. With an unknown sibling
    // the view goes to the front, as in insertSubviewAbove.
    insertSubview(std::move(view), it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::bringSubviewToFront(const View* view)
{
    auto it = find(view);
    if (it == subviews_.end() || it + 1 == subviews_.end()) return;
    // The views passed over keep their order: bringing B forward in A, B, C, D gives A, C, D, B.
    std::rotate(it, it + 1, subviews_.end());
    // Marking the moved view is enough, as the picture can change only where it overlaps the views
    // it passed.
    subviews_.back()->setNeedsDisplay();
}

void View::sendSubviewToBack(const View* view)
{
    auto it = find(view);
    if (it == subviews_.end() || it == subviews_.begin()) return;
    // Only the part up to the view turns: sending C back in A, B, C, D gives C, A, B, D.
    std::rotate(subviews_.begin(), it, it + 1);
    subviews_.front()->setNeedsDisplay();
}

void View::removeFromSuperview()
{
    auto parent = superview_.lock();
    if (!parent) return;
    // Must come before the reset, because the window is found through superview_.
    setNeedsDisplay(); // where it was drawn
    superview_.reset();
    auto it = parent->find(this);
    if (it == parent->subviews_.end()) return;
    // Keep this view alive until the erase is done, even when the superview held its last owner.
    auto keep = *it;
    parent->subviews_.erase(it);
}

bool View::isDescendantOf(const View* ancestor) const
{
    // The search starts at the superview, so a view does not count as its own descendant; adopt
    // tests that case separately.
    for (auto v = superview(); v; v = v->superview())
        if (v.get() == ancestor) return true;
    return false;
}

std::shared_ptr<Window> View::window() const
{
    // Superviews are owned above: walking raw pointers up the tree is safe.
    const View* root = this;
    while (auto parent = root->superview()) root = parent.get();
    auto* window = dynamic_cast<const Window*>(root);
    return window ? const_cast<Window*>(window)->sharedAs<Window>() : nullptr;
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // Searches depth first, each view before its subviews and those from back to front, so the
    // first match wins when a tag is repeated.
    if (tag_ == tag) return sharedAs<View>();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

Point View::convertFromSuperview(Point p) const
{
    const Transform linear{transform_.a, transform_.b, transform_.c, transform_.d, 0, 0};
    // Undoes convertToSuperview step by step in reverse. With bounds {0, 50, 100, 100}, centre
    // (50, 50) and no transform, the point (10, 10) has the offset (-40, -40) and comes out as
    // (10, 60).
    const Point offset{p.x - center_.x - transform_.tx, p.y - center_.y - transform_.ty};
    const Point local = transform_.isIdentity() ? offset : linear.inverted().apply(offset);
    return {local.x + bounds_.origin.x + bounds_.size.width * 0.5f, local.y + bounds_.origin.y + bounds_.size.height * 0.5f};
}

Point View::convertToSuperview(Point p) const
{
    const Point offset{p.x - bounds_.origin.x - bounds_.size.width * 0.5f, p.y - bounds_.origin.y - bounds_.size.height * 0.5f};
    const Transform linear{transform_.a, transform_.b, transform_.c, transform_.d, 0, 0};
    const Point moved = transform_.isIdentity() ? offset : linear.apply(offset);
    return {moved.x + center_.x + transform_.tx, moved.y + center_.y + transform_.ty};
}

namespace {

// From the root's coordinates down to `view`'s.
Point fromRoot(const View* view, Point p)
{
    // The recursion climbs to the root first and converts on the way back, so a superview's step
    // comes before its subview's. The root's own step is left out: root coordinates are those of
    // the root's bounds, and a null view stands for them.
    if (!view) return p;
    auto parent = view->superview();
    if (!parent) return p;
    return view->convertFromSuperview(fromRoot(parent.get(), p));
}

Point toRoot(const View* view, Point p)
{
    // Going up, the steps come in walking order and need no recursion. This too stops short of the
    // root's own step, which keeps it the inverse of fromRoot.
    while (view) {
        auto parent = view->superview();
        if (!parent) break;
        p = view->convertToSuperview(p);
        view = parent.get();
    }
    return p;
}

} // namespace

// Conversion goes by way of the root, so the result has a meaning only when both views are in the
// same tree.
Point View::convertPoint(Point point, const View* toView) const { return fromRoot(toView, toRoot(this, point)); }

Point View::convertPointFrom(Point point, const View* fromView) const { return fromRoot(this, toRoot(fromView, point)); }

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point)
{
    // Any of these keeps the whole subtree out of the search, not just this view. The alpha tested
    // is the stored one, so a view fading out to 0 stops taking touches as soon as the fade is
    // set.
    if (hidden_ || alpha_ < 0.01f || !userInteractionEnabled_) return nullptr;
    // A view squeezed to nothing covers no point.
    if (transform_.determinant() == 0) return nullptr;
    // Tested before the subviews, so a part of a subview that sticks out of this view takes no
    // touches even when it is not clipped.
    if (!pointInside(point)) return nullptr;
    // Copy: a subview's hit test may not change the list, but be safe against it.
    const auto subs = subviews_;
    // The last subview is in front, so the list is searched backwards and the first hit wins.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->convertFromSuperview(point))) return hit;
    return sharedAs<View>();
}

std::shared_ptr<Responder> View::nextResponder() const
{
    if (auto controller = controller_.lock()) return controller;
    return superview();
}

void View::describeForDriver(nlohmann::json& out) const
{
    out["class"] = className();
    if (!outletName_.empty()) out["outlet"] = outletName_;
    if (!name_.empty()) out["name"] = name_;
    out["frame"] = rectJson(frame());
    const Rect b = bounds_;
    // A rotated view has no upright edges in root coordinates, so windowFrame is the box around
    // its four converted corners. Like frame, it comes from stored values: during an animation it
    // tells where the view will end, not where it is shown.
    const Point corners[4] = {convertPoint({b.minX(), b.minY()}, nullptr), convertPoint({b.maxX(), b.minY()}, nullptr),
                              convertPoint({b.minX(), b.maxY()}, nullptr), convertPoint({b.maxX(), b.maxY()}, nullptr)};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    out["windowFrame"] = rectJson({x0, y0, x1 - x0, y1 - y0});
    out["hidden"] = hidden_;
    out["alpha"] = alpha_;
    // Plain values are left out from here on: a missing tag means 0 and a missing interaction
    // means that touches are taken.
    if (tag_ != 0) out["tag"] = tag_;
    if (!userInteractionEnabled_) out["interaction"] = false;
    if (backgroundColor_.a > 0) out["background"] = backgroundColor_.hex();
}

const layout::ClassInfo& View::layoutClass()
{
    // Static because info below is given the list's address. The values go through the ordinary
    // setters, so an alpha of 1.5 in a layout file is clamped to 1.
    static const std::vector<layout::Property> properties = {
        layout::property<View>("backgroundColor", [](View& v, const nlohmann::json& j) { v.setBackgroundColor(layout::color(j)); }),
        layout::property<View>("alpha", [](View& v, const nlohmann::json& j) { v.setAlpha(static_cast<float>(layout::number(j))); }),
        layout::property<View>("hidden", [](View& v, const nlohmann::json& j) { v.setHidden(layout::boolean(j)); }),
        layout::property<View>("userInteractionEnabled", [](View& v, const nlohmann::json& j) { v.setUserInteractionEnabled(layout::boolean(j)); }),
        layout::property<View>("clipsToBounds", [](View& v, const nlohmann::json& j) { v.setClipsToBounds(layout::boolean(j)); }),
        layout::property<View>("tag", [](View& v, const nlohmann::json& j) { v.setTag(layout::integer(j)); }),
        layout::property<View>("name", [](View& v, const nlohmann::json& j) { v.setName(layout::string(j)); }),
    };
    // The null says that View has no base class to take properties from; ScrollView names View's
    // info in this place.
    static const layout::ClassInfo info = layout::describeClass<View>("View", nullptr, &properties);
    return info;
}

} // namespace ui
