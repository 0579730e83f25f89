#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {

// The groups whose `changes` are running, innermost last; a null entry turns animation off.
std::vector<detail::AnimationGroup*>& groupStack()
{
    static std::vector<detail::AnimationGroup*> stack;
    return stack;
}

// Groups that have not reached their end. Weak: a group lives while its end is scheduled or a
// view shows it, so dropping the run loop's schedule (between tests) forgets it.
std::vector<std::weak_ptr<detail::AnimationGroup>>& liveGroups()
{
    static std::vector<std::weak_ptr<detail::AnimationGroup>> groups;
    return groups;
}

// Drops the groups that are gone or past their end. By time alone: the other properties of an
// animation cut short still move to its end. Run at every new group and every group's end, so
// the list holds only the groups that run now, whether or not a window asks about them.
void pruneLiveGroups(double now)
{
    std::erase_if(liveGroups(), [&](const std::weak_ptr<detail::AnimationGroup>& weak) {
        auto group = weak.lock();
        return !group || now >= group->end();
    });
}

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1), solved for x = t.
double bezier(double x1, double y1, double x2, double y2, double t)
{
    auto coord = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t) lo = s;
        else hi = s;
    }
    return coord(y1, y2, s);
}

struct Decomposed {
    float sx, sy, angle, tx, ty;
};

Decomposed decompose(const Transform& t)
{
    Decomposed d{};
    d.sx = std::sqrt(t.a * t.a + t.b * t.b);
    d.angle = d.sx == 0 ? 0.0f : std::atan2(t.b, t.a);
    d.sy = d.sx == 0 ? std::sqrt(t.c * t.c + t.d * t.d) : t.determinant() / d.sx;
    d.tx = t.tx;
    d.ty = t.ty;
    return d;
}

void runNextTurn(std::function<void(bool)> onStop, bool finished)
{
    if (!onStop) return;
    fnd::RunLoop::main().performNextTurn([onStop = std::move(onStop), finished] { onStop(finished); });
}

} // namespace

double curveValue(AnimationCurve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (curve == AnimationCurve::Linear) return t;
    if (t == 0 || t == 1) return t;
    return bezier(0.42, 0.0, 0.58, 1.0, t);
}

namespace detail {

AnimationGroup* currentGroup() { return groupStack().empty() ? nullptr : groupStack().back(); }

void AnimationGroup::schedule()
{
    pruneLiveGroups(fnd::clock().monotonic());
    liveGroups().push_back(weak_from_this());
    fnd::RunLoop::main().performAfter(properties_ > 0 ? duration_ : 0.0, shared_from_this(), [this] { finish(); });
}

void AnimationGroup::finish()
{
    pruneLiveGroups(fnd::clock().monotonic());
    if (stopped_) return;
    stopped_ = true;
    if (auto stop = std::move(onStop_)) stop(true);
}

void AnimationGroup::cutShort()
{
    if (stopped_) return;
    stopped_ = true;
    fnd::RunLoop::main().cancelPreviousPerformRequests(this);
    runNextTurn(std::move(onStop_), false);
}

std::size_t trackedGroupCount() { return liveGroups().size(); }

bool isRunning(const AnimationGroup& group, double now) { return !group.isStopped() && now < group.end(); }

double progress(const AnimationGroup& group, double now)
{
    if (group.duration() <= 0) return 1;
    return curveValue(group.curve(), (now - group.start()) / group.duration());
}

Point interpolate(Point a, Point b, double f) { return {interpolate(a.x, b.x, f), interpolate(a.y, b.y, f)}; }

float interpolate(float a, float b, double f) { return static_cast<float>(a + (static_cast<double>(b) - a) * f); }

// Through scale, rotation and translation, as the platform does, so that a turn of 3.14
// radians spins the view rather than squeezing it through a point.
Transform interpolate(const Transform& a, const Transform& b, double f)
{
    if (a == b) return a;
    const Decomposed x = decompose(a), y = decompose(b);
    Transform t = Transform::makeScale(interpolate(x.sx, y.sx, f), interpolate(x.sy, y.sy, f))
                      .concat(Transform::makeRotation(interpolate(x.angle, y.angle, f)));
    t.tx = interpolate(x.tx, y.tx, f);
    t.ty = interpolate(x.ty, y.ty, f);
    return t;
}

} // namespace detail

void animate(double duration, std::function<void()> changes, std::function<void(bool)> onStop)
{
    animate(duration, AnimationCurve::EaseInOut, std::move(changes), std::move(onStop));
}

void animate(double duration, AnimationCurve curve, std::function<void()> changes, std::function<void(bool)> onStop)
{
    if (!(duration > 0)) {
        performWithoutAnimation([&] {
            if (changes) changes();
        });
        runNextTurn(std::move(onStop), true);
        return;
    }
    auto group = std::make_shared<detail::AnimationGroup>(fnd::clock().monotonic(), duration, curve, std::move(onStop));
    groupStack().push_back(group.get());
    try {
        if (changes) changes();
    } catch (...) {
        groupStack().pop_back();
        throw;
    }
    groupStack().pop_back();
    group->schedule();
}

void performWithoutAnimation(const std::function<void()>& changes)
{
    groupStack().push_back(nullptr);
    try {
        changes();
    } catch (...) {
        groupStack().pop_back();
        throw;
    }
    groupStack().pop_back();
}

bool hasRunningAnimations()
{
    pruneLiveGroups(fnd::clock().monotonic());
    return !liveGroups().empty();
}

} // namespace ui
