#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/DelayedCall.h"

namespace fnd {

class Timer;

namespace detail {
// Where a pending delayed call stands in the schedule; its handles watch it weakly.
struct CallSlot {
    std::pair<double, std::uint64_t> key;
};
} // namespace detail

// The main run loop. Everything scheduled on it runs on the main thread, in time order, ties in
// the order they were scheduled. Only `post` may be called from other threads.
class RunLoop {
public:
    static RunLoop& main();

    // Runs `task` on the main thread at the next turn of the loop. Safe from any thread.
    void post(std::function<void()> task);

    // One-shot delayed call. `target` is held strongly until the call fires or is cancelled
    // (null when the call holds what it needs itself). The returned handle cancels it.
    DelayedCall performAfter(double delay, std::shared_ptr<void> target, std::function<void()> call);
    // Drops every pending delayed call of the target.
    void cancelPreviousPerformRequests(const void* target);
    // Number of pending delayed calls of a target (for tests and diagnostics).
    std::size_t pendingCallCount(const void* target) const;

    // Runs `task` at the next turn of the loop (main thread only).
    void performNextTurn(std::function<void()> task);

    // Runs everything that is due, in order. Returns the number of items run.
    std::size_t runDue();
    // With a manual clock: moves the clock forward through every due item up to `time`
    // (monotonic), running each at its own time, then leaves the clock at `time`.
    void runUntil(double time);
    // With a manual clock: runUntil(now + seconds).
    void runFor(double seconds);
    // Monotonic time of the next scheduled item, or a negative value when nothing is scheduled.
    double nextFireTime() const;
    // Real-time loop: waits (without spinning) for the next item or a posted task, at most
    // `maxWait` seconds, then runs what is due.
    void waitAndRun(double maxWait);

    // The application is suspended (a hidden or minimised window): while suspended the loop
    // runs nothing, not even a posted task or an item long due, and nextFireTime answers that
    // nothing is scheduled, so a backend sleeps until its window comes back. On resume all of
    // it runs at the next turn in the usual order; a repeating timer that missed several
    // ticks fires once (Timer's rule for a late turn). Main thread only.
    void suspend() { suspended_ = true; }
    void resume() { suspended_ = false; }
    bool isSuspended() const { return suspended_; }

    // Called from `post` on the posting thread, so a backend blocked elsewhere can wake up.
    void setWakeHandler(std::function<void()> wake);

    // Drops everything scheduled and resumes (used between tests).
    void reset();

private:
    friend class Timer;
    friend class DelayedCall;
    struct Item {
        std::function<void()> run;
        std::shared_ptr<void> target;
        const void* targetId = nullptr;
        // Delayed calls only: dropped when the call runs or goes, which spends its handles.
        std::shared_ptr<detail::CallSlot> slot;
        bool isDelayedCall = false;
    };
    using Key = std::pair<double, std::uint64_t>;

    Key schedule(double fireTime, Item item);
    void unschedule(const Key& key);
    void cancel(const Key& key);
    static void run(Item& item);
    std::size_t drainPosted();
    bool popDue(double now, Item& out);

    std::map<Key, Item> items_;
    std::uint64_t nextSequence_ = 0;
    bool suspended_ = false;

    mutable std::mutex postedMutex_;
    std::condition_variable postedSignal_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> wake_;
};

// Convenience for delayed calls on the main loop.
template <class T>
DelayedCall performAfterDelay(const std::shared_ptr<T>& target, double delay, std::function<void()> call)
{
    return RunLoop::main().performAfter(
        delay, std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(target)), std::move(call));
}

} // namespace fnd
