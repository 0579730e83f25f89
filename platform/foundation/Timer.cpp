#include "platform/foundation/Timer.h"

#include <cmath>

#include "platform/foundation/Clock.h"

namespace fnd {

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(interval > 0 ? interval : 0.0001), repeats_(repeats), action_(std::move(action))
{
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Action action)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(action)));
    timer->nextFire_ = clock().monotonic() + timer->interval_;
    timer->arm();
    return timer;
}

void Timer::arm()
{
    RunLoop::Item item;
    item.target = shared_from_this(); // the loop keeps the timer (and so its target) alive
    item.targetId = this;
    item.run = [this] { fire(); };
    key_ = RunLoop::main().schedule(nextFire_, std::move(item));
    armed_ = true;
}

void Timer::fire()
{
    armed_ = false;
    if (!valid_) return;
    auto self = shared_from_this();
    if (repeats_) {
        // Next firing on the timer's own schedule, skipping any missed while the loop was late.
        const double now = clock().monotonic();
        const double late = now - nextFire_;
        const double skipped = late >= interval_ ? std::floor(late / interval_) : 0.0;
        nextFire_ += (skipped + 1.0) * interval_;
        // The action runs from a local: a handler that invalidates its own timer would
        // otherwise destroy the action (and the target it holds) while it is running.
        Action action = std::move(action_);
        action_ = nullptr;
        action(*this);
        if (valid_) {
            action_ = std::move(action);
            if (!armed_) arm();
        }
    } else {
        valid_ = false;
        Action action = std::move(action_);
        action(*this);
    }
}

void Timer::invalidate()
{
    if (!valid_) return;
    auto self = shared_from_this(); // unscheduling drops the loop's reference to this timer
    valid_ = false;
    if (armed_) {
        armed_ = false;
        RunLoop::main().unschedule(key_);
    }
    // Releasing the action releases the target it holds.
    Action doomed = std::move(action_);
    action_ = nullptr;
}

} // namespace fnd
