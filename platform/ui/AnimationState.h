#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

namespace ui {

enum class AnimationCurve { EaseInOut, Linear };

// The curve's value at normalised time t (clamped to 0..1).
double curveValue(AnimationCurve curve, double t);

namespace detail {

// One `animate` call: its timing and its did-stop, which runs exactly once.
class AnimationGroup : public std::enable_shared_from_this<AnimationGroup> {
public:
    AnimationGroup(double start, double duration, AnimationCurve curve, std::function<void(bool)> onStop)
        : start_(start), duration_(duration), curve_(curve), onStop_(std::move(onStop))
    {
    }
    double start() const { return start_; }
    double duration() const { return duration_; }
    double end() const { return start_ + duration_; }
    AnimationCurve curve() const { return curve_; }
    bool isStopped() const { return stopped_; }
    // A property joined the group.
    void addProperty() { ++properties_; }

    // Schedules the end on the main run loop, or the next turn when nothing was animated.
    void schedule();
    // A property of the group was set anew before the end: the did-stop runs at the next turn
    // of the loop, told that the animation did not finish.
    void cutShort();

private:
    void finish();

    double start_;
    double duration_;
    AnimationCurve curve_;
    std::function<void(bool)> onStop_;
    bool stopped_ = false;
    int properties_ = 0;
};

// The group whose `changes` are running, or null outside `animate`.
AnimationGroup* currentGroup();

// One animated property: it moves from `from` to the model value over the group's time.
template <class V>
struct PropertyAnimation {
    V from;
    std::shared_ptr<AnimationGroup> group;
};

Point interpolate(Point a, Point b, double f);
float interpolate(float a, float b, double f);
Transform interpolate(const Transform& a, const Transform& b, double f);

// The normalised progress of a group at `now`, after its curve.
double progress(const AnimationGroup& group, double now);

// Value seen by a backend: the model value, or the running animation's value at the clock's time.
template <class V>
V presentationValue(const std::optional<PropertyAnimation<V>>& anim, const V& model, double now)
{
    if (!anim || now >= anim->group->end()) return model;
    return interpolate(anim->from, model, progress(*anim->group, now));
}

bool isRunning(const AnimationGroup& group, double now);

// Number of groups the animation module keeps track of (for tests and diagnostics).
std::size_t trackedGroupCount();

// Called by a property setter before it stores the new model value `to`; `before` is the
// presentation value at this moment. Cuts a running animation of the property short and, inside
// `animate`, starts a new one from `before`.
template <class V>
void propertyWillChange(std::optional<PropertyAnimation<V>>& anim, const V& before, double now)
{
    AnimationGroup* group = currentGroup();
    if (anim) {
        // Setting a property twice inside one `animate` keeps that one animation.
        if (anim->group.get() == group) return;
        if (isRunning(*anim->group, now)) anim->group->cutShort();
        anim.reset();
    }
    if (group) {
        group->addProperty();
        anim = PropertyAnimation<V>{before, group->shared_from_this()};
    }
}

} // namespace detail
} // namespace ui
