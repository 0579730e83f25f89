#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/AnimationState.h"

namespace ui {

class View;

enum class TransitionKind { CurlUp, CurlDown };

// A page curl running on a container: what a backend needs to draw it. The container's
// subviews are already the new ones; `oldSubviews` are those it had before the change.
struct RunningTransition {
    TransitionKind kind;
    double start;
    double duration;
    std::vector<std::shared_ptr<View>> oldSubviews;
    std::shared_ptr<detail::AnimationGroup> group;

    // Progress from 0 to 1 at monotonic time `now`, along the ease-in-out curve.
    double progress(double now) const;
};

// Shows the change that `changes` makes to the container's subviews as a page curl of
// `duration` seconds. The change itself happens at once; the container keeps the transition
// until its end, when `onStop(true)` runs. A new transition on the same container cuts the
// running one short: its `onStop(false)` runs at the next turn of the loop.
void transition(const std::shared_ptr<View>& container, TransitionKind kind, double duration,
                std::function<void()> changes, std::function<void(bool finished)> onStop = {});

} // namespace ui
