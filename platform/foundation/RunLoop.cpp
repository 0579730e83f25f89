#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/foundation/Clock.h"

namespace fnd {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::post(std::function<void()> task)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
        wake = wake_;
    }
    postedSignal_.notify_all();
    if (wake) wake();
}

RunLoop::Key RunLoop::schedule(double fireTime, Item item)
{
    Key key{fireTime, nextSequence_++};
    items_.emplace(key, std::move(item));
    return key;
}

void RunLoop::unschedule(const Key& key) { items_.erase(key); }

DelayedCall RunLoop::performAfter(double delay, std::shared_ptr<void> target, std::function<void()> call)
{
    Item item;
    item.targetId = target.get();
    item.target = std::move(target);
    item.isDelayedCall = true;
    item.run = std::move(call);
    auto slot = std::make_shared<detail::CallSlot>();
    item.slot = slot;
    slot->key = schedule(clock().monotonic() + std::max(0.0, delay), std::move(item));
    return DelayedCall(*this, slot);
}

void RunLoop::cancel(const Key& key)
{
    // Taken out of the schedule before it goes: releasing its target may schedule or cancel more.
    auto node = items_.extract(key);
    if (node) node.mapped().slot.reset();
}

void RunLoop::cancelPreviousPerformRequests(const void* target)
{
    std::vector<decltype(items_)::node_type> doomed;
    for (auto it = items_.begin(); it != items_.end();) {
        const Item& item = it->second;
        auto next = std::next(it);
        if (item.isDelayedCall && item.targetId == target) doomed.push_back(items_.extract(it));
        it = next;
    }
    for (auto& node : doomed) node.mapped().slot.reset();
}

void RunLoop::run(Item& item)
{
    item.slot.reset(); // a call that has begun is no longer pending
    item.run();
}

std::size_t RunLoop::pendingCallCount(const void* target) const
{
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [&](const auto& entry) {
        return entry.second.isDelayedCall && entry.second.targetId == target;
    }));
}

void RunLoop::performNextTurn(std::function<void()> task)
{
    Item item;
    item.run = std::move(task);
    schedule(clock().monotonic(), std::move(item));
}

std::size_t RunLoop::drainPosted()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    // Posted tasks join the schedule as due now, after anything already due, keeping their order.
    for (auto& task : tasks) performNextTurn(std::move(task));
    return tasks.size();
}

bool RunLoop::popDue(double now, Item& out)
{
    if (items_.empty() || items_.begin()->first.first > now) return false;
    auto node = items_.extract(items_.begin());
    out = std::move(node.mapped());
    return true;
}

std::size_t RunLoop::runDue()
{
    if (suspended_) return 0;
    drainPosted();
    const double now = clock().monotonic();
    // Items scheduled while running get later sequence numbers; those due now run in this pass
    // only if they were scheduled before it began, so a zero-delay reschedule cannot spin forever.
    const std::uint64_t limit = nextSequence_;
    std::size_t count = 0;
    while (!items_.empty()) {
        auto first = items_.begin();
        if (first->first.first > now) break;
        // Find the earliest due item scheduled before this pass.
        auto it = first;
        while (it != items_.end() && it->first.first <= now && it->first.second >= limit) ++it;
        if (it == items_.end() || it->first.first > now) break;
        auto node = items_.extract(it);
        Item item = std::move(node.mapped());
        run(item);
        ++count;
    }
    return count;
}

void RunLoop::runUntil(double time)
{
    auto* manual = dynamic_cast<ManualClock*>(&clock());
    if (!manual) throw std::logic_error("RunLoop::runUntil needs the manual clock");
    // Work that keeps rescheduling itself at one instant would never let the clock move on;
    // stop with an error instead of hanging.
    constexpr std::size_t kMaxItemsAtOneInstant = 1'000'000;
    std::size_t atThisInstant = 0;
    double instant = manual->monotonic();
    while (!suspended_) {
        drainPosted();
        if (items_.empty() || items_.begin()->first.first > time) break;
        manual->advanceTo(items_.begin()->first.first);
        if (manual->monotonic() != instant) {
            instant = manual->monotonic();
            atThisInstant = 0;
        }
        if (++atThisInstant > kMaxItemsAtOneInstant)
            throw std::runtime_error("run loop: work keeps rescheduling itself without the clock moving on");
        Item item;
        if (!popDue(manual->monotonic(), item)) break;
        run(item);
    }
    manual->advanceTo(time);
    runDue();
}

void RunLoop::runFor(double seconds) { runUntil(clock().monotonic() + seconds); }

double RunLoop::nextFireTime() const
{
    if (suspended_) return -1.0;
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) return clock().monotonic();
    }
    return items_.empty() ? -1.0 : items_.begin()->first.first;
}

void RunLoop::waitAndRun(double maxWait)
{
    if (suspended_) {
        // Posted tasks wait for the resume too, so they do not cut the sleep short.
        if (maxWait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(maxWait));
        return;
    }
    const double now = clock().monotonic();
    double wait = maxWait;
    if (!items_.empty()) wait = std::min(wait, std::max(0.0, items_.begin()->first.first - now));
    if (wait > 0) {
        std::unique_lock lock(postedMutex_);
        postedSignal_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return !posted_.empty(); });
    }
    runDue();
}

void RunLoop::setWakeHandler(std::function<void()> wake)
{
    std::lock_guard lock(postedMutex_);
    wake_ = std::move(wake);
}

void RunLoop::reset()
{
    // Items are moved out first: destroying a target may schedule or cancel more work.
    auto doomed = std::move(items_);
    items_.clear();
    std::vector<std::function<void()>> doomedPosted;
    {
        std::lock_guard lock(postedMutex_);
        doomedPosted.swap(posted_);
    }
    doomed.clear();
    doomedPosted.clear(); // outside the lock: what a dropped task releases may post anew
    items_.clear();
    suspended_ = false;
}

} // namespace fnd
