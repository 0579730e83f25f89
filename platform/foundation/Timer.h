#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace fnd {

// A timer on the main run loop. A repeating timer fires at creation + k * interval for
// k = 1, 2, ...; when the loop falls behind by several intervals it fires once and resumes on
// its own schedule (never doubled). The timer holds its target (captured by the action) until
// it is invalidated or, for a one-shot timer, has fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Action action);

    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }
    // Monotonic time of the next firing.
    double fireTime() const { return nextFire_; }

    ~Timer();

private:
    Timer(double interval, bool repeats, Action action);
    void arm();
    void fire();

    double interval_;
    bool repeats_;
    Action action_;
    bool valid_ = true;
    double nextFire_ = 0;
    RunLoop::Key key_{};
    bool armed_ = false;
};

// A screen holds its timer without owning it, and replaces it through a setter that first
// invalidates the old one; setting nothing stops it.
inline void replaceTimer(std::weak_ptr<Timer>& slot, std::shared_ptr<Timer> next)
{
    if (auto old = slot.lock(); old && old != next) old->invalidate();
    slot = next;
}

} // namespace fnd
