#pragma once

#include <ctime>
#include <memory>

namespace fnd {

// Seconds between 1970-01-01 and 2001-01-01 00:00:00 UTC, the wall clock's epoch.
inline constexpr double kReferenceDateUnixOffset = 978307200.0;

// One source of time for the whole process: a monotonic time for the run loop and a wall time
// as seconds since 2001-01-01 00:00:00 UTC.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds; only differences are meaningful.
    virtual double monotonic() const = 0;
    // Wall time in seconds since 2001-01-01 00:00:00 UTC, with fractions.
    virtual double timeIntervalSinceReferenceDate() const = 0;
};

class SystemClock final : public Clock {
public:
    double monotonic() const override;
    double timeIntervalSinceReferenceDate() const override;
};

// Time stands still until a test (or the headless backend) moves it; both times move together.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double wallStart = 0.0) : wall_(wallStart) {}
    double monotonic() const override { return mono_; }
    double timeIntervalSinceReferenceDate() const override { return wall_ + mono_; }
    void advance(double seconds);
    void advanceTo(double monotonicTime);
    void setWallTime(double sinceReferenceDate) { wall_ = sinceReferenceDate - mono_; }

private:
    double mono_ = 0.0;
    double wall_;
};

// Another clock whose monotonic time stands still while suspended and goes on from where it
// stood on resume, so the time spent suspended is not counted: timers and animations on it
// take up where they stopped. The wall time is the other clock's throughout. Main thread only.
class SuspendableClock final : public Clock {
public:
    explicit SuspendableClock(std::shared_ptr<Clock> inner);
    double monotonic() const override;
    double timeIntervalSinceReferenceDate() const override { return inner_->timeIntervalSinceReferenceDate(); }
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }

private:
    std::shared_ptr<Clock> inner_;
    double uncounted_ = 0.0;   // seconds spent suspended, finished spells
    double suspendedAt_ = 0.0; // the inner clock's monotonic time when the current spell began
    bool suspended_ = false;
};

// The process-wide clock; a SystemClock until one is installed.
Clock& clock();
void setClock(std::shared_ptr<Clock> clock);

// Convenience: the wall time now.
inline double timeIntervalSinceReferenceDate() { return clock().timeIntervalSinceReferenceDate(); }

// The local calendar (the user's time zone through the C library's TZ handling).
// Unix seconds of 12:00:00 local time on the day `daysAhead` days after the day of `unixTime`.
std::time_t noonOfDayAhead(std::time_t unixTime, int daysAhead);

// Conversions between the reference-date epoch and Unix seconds.
inline double unixFromReference(double sinceReference) { return sinceReference + kReferenceDateUnixOffset; }
inline double referenceFromUnix(double unixSeconds) { return unixSeconds - kReferenceDateUnixOffset; }

} // namespace fnd
