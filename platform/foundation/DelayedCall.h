#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fnd {

class RunLoop;
namespace detail {
struct CallSlot;
}

// What scheduling a delayed call returns, and the way to cancel that call. Copies refer to the
// same call. The handle does not keep the call's target alive: the run loop holds the target
// until the call runs or is cancelled. Once the call has run (or has begun to run), was
// cancelled or the loop was reset, the handle is spent and cancel does nothing.
class DelayedCall {
public:
    DelayedCall() = default;

    void cancel();
    bool isPending() const { return !slot_.expired(); }

private:
    friend class RunLoop;
    DelayedCall(RunLoop& loop, std::weak_ptr<detail::CallSlot> slot) : loop_(&loop), slot_(std::move(slot)) {}

    RunLoop* loop_ = nullptr;
    std::weak_ptr<detail::CallSlot> slot_;
};

// The delayed calls an object scheduled and drops together (a call scheduled twice is two
// pending calls; both go). Spent handles are forgotten as new ones come.
class PendingCalls {
public:
    void add(DelayedCall call);
    void cancelAll();
    std::size_t pendingCount() const;

private:
    std::vector<DelayedCall> calls_;
};

} // namespace fnd
