#pragma once

#include <functional>

namespace testsupport {

// Turns the main run loop, waiting on it for what other threads post, until the condition
// holds. False when it still does not hold after `realSeconds` of real time: a bound that only
// a hang reaches, so the test fails instead of stopping.
bool runLoopUntil(const std::function<bool()>& condition, double realSeconds = 20);

// Waits, without turning the run loop, for a condition that another thread makes true; false
// when it still does not hold after `realSeconds` of real time.
bool waitUntil(const std::function<bool()>& condition, double realSeconds = 20);

} // namespace testsupport
