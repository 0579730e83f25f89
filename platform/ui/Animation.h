#pragma once

#include <functional>

#include "platform/ui/AnimationState.h"

namespace ui {

// View animation, block style. The centre, alpha and transform set inside `changes` take their
// new model values at once; a backend draws their presentation values moving from what was
// shown before to the new values over `duration` seconds along the curve (ease-in-out by
// default). `onStop` runs exactly once on the main run loop: at the end with true, or at the
// next turn of the loop with false when a property of the animation is set anew before the
// end (by another animation or directly). A duration of 0 or less, or changes that animate
// nothing, stop at the next turn with true.
void animate(double duration, std::function<void()> changes, std::function<void(bool finished)> onStop = {});
void animate(double duration, AnimationCurve curve, std::function<void()> changes,
             std::function<void(bool finished)> onStop = {});

// Sets properties without animation, also inside the changes of an `animate`.
void performWithoutAnimation(const std::function<void()>& changes);

// True while any animation or page curl has not yet reached its end (a backend keeps drawing).
bool hasRunningAnimations();

} // namespace ui
