#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fnd {

class Timer;

// The argument of a delayed call, compared by value when calls are cancelled:
// none, a number, a text or an object's identity.
using CallArgument = std::variant<std::monostate, long, double, std::string, const void*>;

// The main run loop. Everything scheduled on it runs on the main thread, in time order, ties in
// the order they were scheduled. Only `post` may be called from other threads.
class RunLoop {
public:
    static RunLoop& main();

    // Runs `task` on the main thread at the next turn of the loop. Safe from any thread.
    void post(std::function<void()> task);

    // One-shot delayed call. `target` is held strongly until the call fires or is cancelled.
    void performAfter(double delay, std::shared_ptr<void> target, std::string selector, CallArgument argument,
                      std::function<void()> call);
    // Drops every pending delayed call of the target.
    void cancelPreviousPerformRequests(const void* target);
    // Drops the pending delayed calls of the target with that selector and argument.
    void cancelPreviousPerformRequests(const void* target, const std::string& selector, const CallArgument& argument);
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
    struct Item {
        std::function<void()> run;
        std::shared_ptr<void> target;
        const void* targetId = nullptr;
        std::string selector;
        CallArgument argument;
        bool isDelayedCall = false;
    };
    using Key = std::pair<double, std::uint64_t>;

    Key schedule(double fireTime, Item item);
    void unschedule(const Key& key);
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
void performAfterDelay(const std::shared_ptr<T>& target, const std::string& selector, double delay,
                       std::function<void()> call, CallArgument argument = {})
{
    RunLoop::main().performAfter(delay, std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(target)),
                                 selector, std::move(argument), std::move(call));
}

} // namespace fnd
