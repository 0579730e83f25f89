/*
 * Starts a page curl: cuts short one still running on the container, applies the change at once
 * and leaves the new transition in the container's slot. An animation group carries the timing and
 * is given the stop handler, which clears the slot before it passes the result on.
 */
#include "platform/ui/Transition.h"

#include <stdexcept>

#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

namespace ui {

class TransitionAccess {
public:
    static std::shared_ptr<RunningTransition>& slot(View& view) { return view.transition_; }
};

double RunningTransition::progress(double now) const
{
    // A zero or negative duration counts as finished, which also keeps the division below from a
    // zero divisor.
    if (duration <= 0) return 1;
    return curveValue(AnimationCurve::EaseInOut, (now - start) / duration);
}

void transition(const std::shared_ptr<View>& container, TransitionKind kind, double duration,
                std::function<void()> changes, std::function<void(bool)> onStop)
{
    if (!container) throw std::invalid_argument("transition: no container");
    auto& slot = TransitionAccess::slot(*container);
    const double now = fnd::clock().monotonic();
    if (slot && detail::isRunning(*slot->group, now)) slot->group->cutShort();
    slot.reset();

    auto running = std::make_shared<RunningTransition>();
    running->kind = kind;
    running->start = now;
    running->duration = duration;
    // Copied before the changes run; afterwards the container would list the new page.
    running->oldSubviews = container->subviews();

    // The curl shows the change; the properties set by the change are not animated.
    performWithoutAnimation([&] {
        if (changes) changes();
    });

    // The transition owns the group that is given this handler, so a strong pointer to it here
    // would close an ownership cycle.
    std::weak_ptr<View> weakContainer = container;
    std::weak_ptr<RunningTransition> weakRunning = running;
    auto stop = [weakContainer, weakRunning, onStop = std::move(onStop)](bool finished) {
        // The container forgets the transition at its end (a newer one may have replaced it).
        if (auto view = weakContainer.lock()) {
            auto& current = TransitionAccess::slot(*view);
            if (current && current == weakRunning.lock()) current.reset();
        }
        if (onStop) onStop(finished);
    };
    running->group = std::make_shared<detail::AnimationGroup>(now, duration, AnimationCurve::EaseInOut, std::move(stop));
    running->group->addProperty();
    slot = running;
    running->group->schedule();
}

} // namespace ui
