#include "platform/foundation/DelayedCall.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/RunLoop.h"

namespace fnd {

void DelayedCall::cancel()
{
    auto slot = std::exchange(slot_, {}).lock();
    if (!slot) return;
    const auto key = slot->key;
    slot.reset();
    loop_->cancel(key); // drops the loop's hold on the slot, so every copy of this handle is spent
}

void PendingCalls::add(DelayedCall call)
{
    std::erase_if(calls_, [](const DelayedCall& held) { return !held.isPending(); });
    calls_.push_back(std::move(call));
}

void PendingCalls::cancelAll()
{
    // Moved out first: what a cancelled call releases may schedule more calls here.
    auto doomed = std::move(calls_);
    calls_.clear();
    for (auto& call : doomed) call.cancel();
}

std::size_t PendingCalls::pendingCount() const
{
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const DelayedCall& call) { return call.isPending(); }));
}

} // namespace fnd
