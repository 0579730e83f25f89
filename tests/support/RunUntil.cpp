/*
 * Polls a condition against a real-time limit. Both public functions share one loop and differ in
 * how they pass the time between checks: one turns the main run loop, the other sleeps.
 */
#include "tests/support/RunUntil.h"

#include <chrono>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace testsupport {

namespace {

// Runs `step` until the condition holds or the real-time bound passes.
bool until(const std::function<bool()>& condition, double realSeconds, const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // Checked before the clock, so a condition that already holds gives true even with a limit of
    // 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
    }
    return true;
}

} // namespace

bool runLoopUntil(const std::function<bool()>& condition, double realSeconds)
{
    return until(condition, realSeconds, [] { fnd::RunLoop::main().waitAndRun(0.02); });
}

bool waitUntil(const std::function<bool()>& condition, double realSeconds)
{
    return until(condition, realSeconds, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

} // namespace testsupport
