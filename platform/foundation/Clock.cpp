/*
 * Supplies monotonic and wall time through one replaceable process-wide clock, next to variants
 * that are moved by hand or stand still while suspended. The installed clock sits behind a
 * function-local static pointer that clock() and setClock share. The reference from clock() does
 * not keep its object alive, so fetch it again after setClock.
 */
#include "platform/foundation/Clock.h"

#include <chrono>
#include <stdexcept>

namespace fnd {

double SystemClock::monotonic() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::timeIntervalSinceReferenceDate() const
{
    using namespace std::chrono;
    return referenceFromUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

void ManualClock::advance(double seconds)
{
    if (seconds < 0) throw std::invalid_argument("ManualClock cannot go backwards");
    mono_ += seconds;
}

void ManualClock::advanceTo(double monotonicTime)
{
    if (monotonicTime > mono_) mono_ = monotonicTime;
}

SuspendableClock::SuspendableClock(std::shared_ptr<Clock> inner) : inner_(std::move(inner))
{
    if (!inner_) throw std::invalid_argument("SuspendableClock needs a clock");
}

// If the inner clock reads 10 at suspend and 25 at resume, uncounted_ grows by 15, and the reading
// is 10 on both sides of the gap.
double SuspendableClock::monotonic() const { return (suspended_ ? suspendedAt_ : inner_->monotonic()) - uncounted_; }

void SuspendableClock::suspend()
{
    if (suspended_) return;
    suspendedAt_ = inner_->monotonic();
    suspended_ = true;
}

void SuspendableClock::resume()
{
    if (!suspended_) return;
    uncounted_ += inner_->monotonic() - suspendedAt_;
    suspended_ = false;
}

namespace {
std::shared_ptr<Clock>& installedClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

Clock& clock() { return *installedClock(); }

void setClock(std::shared_ptr<Clock> clock)
{
    // Null puts a new SystemClock back, so clock() has an object to dereference.
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::time_t noonOfDayAhead(std::time_t unixTime, int daysAhead)
{
    std::tm local{};
    localtime_r(&unixTime, &local);
    // mktime carries an out-of-range day into the next month: 30 January plus 3 is 33 January,
    // which becomes 2 February.
    local.tm_mday += daysAhead;
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1; // let the calendar decide across daylight-saving changes
    return std::mktime(&local);
}

} // namespace fnd
