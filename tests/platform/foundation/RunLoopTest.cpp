/*
 * Drives the run loop, its timers and its delayed-call handles on a manual clock, so that time
 * moves only when a test moves it. Work enters through performAfter, performNextTurn, post or a
 * Timer, and runs when runFor or runDue turns the loop; the callbacks fill local logs and counters
 * that are compared afterwards. The tests share the one RunLoop::main(), so work that would
 * reschedule itself for ever is dropped with reset before the locals it refers to go away. The
 * suspend tests stop the loop alone, the clock alone, or both, and check what is caught up on
 * resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "tests/support/ManualLoop.h"

namespace {

using testsupport::ManualLoopTest;

// Serves as an identity to cancel by and as an object whose lifetime can be watched.
struct Target {
    // Null when made by make_shared<Target>() with no arguments; the callbacks use their own
    // captures and don't read it.
    std::vector<std::string>* log;
};

class RunLoopTest : public ManualLoopTest {};

TEST_F(RunLoopTest, DelayedCallsRunInTimeOrderAndTiesInSchedulingOrder)
{
    std::vector<std::string> log;
    auto target = std::make_shared<Target>(Target{&log});
    auto& loop = fnd::RunLoop::main();
    // Scheduled before the earlier call at 0.2, so the expected order can't come from scheduling
    // order alone.
    loop.performAfter(0.5, target, [&] { log.push_back("b@" + std::to_string(now())); });
    loop.performAfter(0.2, target, [&] { log.push_back("a"); });
    loop.performAfter(0.5, target, [&] { log.push_back("c"); });
    runFor(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // Brings the total to 0.6 s, past both calls due at 0.5, which then run in the order they were
    // scheduled.
    runFor(0.2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "b@0.500000"); // each call sees the clock at its own time
    EXPECT_EQ(log[2], "c");
}

TEST_F(RunLoopTest, CancelByHandleAndByTarget)
{
    std::vector<std::string> log;
    auto one = std::make_shared<Target>(Target{&log});
    auto two = std::make_shared<Target>(Target{&log});
    auto& loop = fnd::RunLoop::main();
    auto tick5 = loop.performAfter(1, one, [&] { log.push_back("one tick 5"); });
    loop.performAfter(1, one, [&] { log.push_back("one tick 6"); });
    loop.performAfter(1, one, [&] { log.push_back("one tock"); });
    loop.performAfter(1, two, [&] { log.push_back("two tick 5"); });

    tick5.cancel();
    // Three calls were made for this target and one was cancelled; the call for the other target
    // is not counted.
    EXPECT_EQ(loop.pendingCallCount(one.get()), 2u);
    runFor(2);
    EXPECT_EQ(log, (std::vector<std::string>{"one tick 6", "one tock", "two tick 5"}));

    log.clear();
    loop.performAfter(1, one, [&] { log.push_back("one"); });
    loop.performAfter(1, two, [&] { log.push_back("two"); });
    // Cancels by the address of the target, so one cancel covers the calls of that target and
    // leaves those of others.
    loop.cancelPreviousPerformRequests(one.get());
    runFor(2);
    EXPECT_EQ(log, (std::vector<std::string>{"two"}));
}

TEST_F(RunLoopTest, PendingCallHoldsItsTargetStrongly)
{
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> watch = target;
    // The callback captures nothing, so the target can only be kept alive by the loop or by the
    // handle. The handle stays in scope to the end, and the target still expires once the call has
    // run, so it isn't the handle.
    const auto call = fnd::performAfterDelay(target, 1.0, [] {});
    target.reset();
    EXPECT_FALSE(watch.expired()) << "the loop holds the target, whoever holds the handle";
    runFor(1.0);
    EXPECT_TRUE(watch.expired());

    // Either way of cancelling lets the target go at once.
    using Cancel = void (*)(fnd::DelayedCall&, const void*);
    // Both ways of cancelling are given one signature so that the same checks can run over them;
    // each ignores the argument it has no use for.
    const Cancel cancels[] = {
        [](fnd::DelayedCall& handle, const void*) { handle.cancel(); },
        [](fnd::DelayedCall&, const void* id) { fnd::RunLoop::main().cancelPreviousPerformRequests(id); },
    };
    for (const auto cancel : cancels) {
        auto cancelled = std::make_shared<Target>();
        watch = cancelled;
        auto handle = fnd::performAfterDelay(cancelled, 1.0, [] {});
        // The raw pointer is taken while the local shared_ptr still owns the target.
        cancel(handle, cancelled.get());
        cancelled.reset();
        // No loop turn comes between the cancel and this check, so the release can't have been put
        // off to a later turn.
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(handle.isPending());
    }
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsScheduleAcrossSlowHandlers)
{
    std::vector<double> fired;
    auto timer = fnd::Timer::scheduledTimer(0.1, true, [&](fnd::Timer&) {
        fired.push_back(now());
        // Moves the clock from 0.2 to 0.55 inside the handler, past the ticks due at 0.3, 0.4 and
        // 0.5.
        if (fired.size() == 2) clock->advance(0.35); // a slow handler overruns three ticks
    });
    runFor(1.0);
    // 0.1, 0.2 (slow, ends at 0.55), then once for the missed ticks at 0.55, and on schedule from 0.6.
    ASSERT_GE(fired.size(), 5u);
    EXPECT_NEAR(fired[0], 0.1, 1e-9);
    EXPECT_NEAR(fired[1], 0.2, 1e-9);
    EXPECT_NEAR(fired[2], 0.55, 1e-9);
    EXPECT_NEAR(fired[3], 0.6, 1e-9);
    EXPECT_NEAR(fired.back(), 1.0, 1e-9);
    // Strictly rising times rule out a burst in which the missed ticks fire one after another at
    // 0.55.
    for (std::size_t i = 1; i < fired.size(); ++i) EXPECT_GT(fired[i], fired[i - 1]) << "fired twice at once";
    timer->invalidate();
}

TEST_F(RunLoopTest, InvalidateStopsTimerAndReleasesItsTarget)
{
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> watch = target;
    int count = 0;
    // A weak slot doesn't keep the timer alive, so whether it has expired shows whether the loop
    // still holds it.
    std::weak_ptr<fnd::Timer> slot;
    // The closure holds its own copy of the target, so after the reset below the timer is the only
    // owner left.
    fnd::replaceTimer(slot, fnd::Timer::scheduledTimer(1.0, true, [target, &count](fnd::Timer&) { ++count; }));
    target.reset();
    runFor(3.0);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(watch.expired());
    ASSERT_FALSE(slot.expired()); // the loop holds the timer; the screen does not
    // Replacing with null stops the timer that was in the slot and puts none in its place.
    fnd::replaceTimer(slot, nullptr);
    runFor(3.0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, TimerInvalidatedInsideItsOwnHandlerFiresNoMore)
{
    int count = 0;
    // The returned pointer is dropped on purpose: a scheduled timer keeps running without an owner
    // on the caller's side. The second tick comes at 1.0 s and stops it.
    fnd::Timer::scheduledTimer(0.5, true, [&](fnd::Timer& t) {
        if (++count == 2) t.invalidate();
    });
    runFor(5);
    EXPECT_EQ(count, 2);
}

TEST_F(RunLoopTest, TimerInvalidatedInsideItsOwnHandlerKeepsItsTargetUntilTheHandlerReturns)
{
    struct Screen {
        // The flag lives outside the object, so it can still be read after the destructor has
        // cleared it.
        explicit Screen(bool* flag) : alive(flag) {}
        ~Screen() { *alive = false; }
        bool* alive;
    };
    bool alive = true;
    bool aliveAfterInvalidate = false;
    auto screen = std::make_shared<Screen>(&alive);
    std::weak_ptr<fnd::Timer> slot;
    // The handler owns the screen through its capture. If stopping the timer destroyed the handler
    // at once, the screen and the other captures would be gone while the handler was still using
    // them.
    fnd::replaceTimer(slot, fnd::Timer::scheduledTimer(0.5, true, [screen, &slot, &aliveAfterInvalidate](fnd::Timer&) {
        fnd::replaceTimer(slot, nullptr); // the clock ran out: the handler stops its own timer
        // Reads through the captured screen after the timer was stopped, which is valid only
        // because the closure still exists.
        aliveAfterInvalidate = *screen->alive;
    }));
    // Leaves the closure as the sole owner, so the flag can tell exactly when the closure is
    // destroyed.
    screen.reset();
    runFor(1);
    EXPECT_TRUE(aliveAfterInvalidate);
    EXPECT_FALSE(alive); // released once the handler has returned
}

TEST_F(RunLoopTest, OneShotTimerFiresOnce)
{
    int count = 0;
    auto timer = fnd::Timer::scheduledTimer(0.5, false, [&](fnd::Timer&) { ++count; });
    runFor(5);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TasksPostedFromOtherThreadsRunOnTheLoopInOrder)
{
    std::vector<int> order;
    std::thread worker([&] {
        // The index is captured by value, because the loop variable has changed or gone by the
        // time the task runs.
        for (int i = 0; i < 100; ++i) fnd::RunLoop::main().post([&order, i] { order.push_back(i); });
    });
    // Joining first means all hundred tasks are queued, and the vector is then read and filled on
    // this thread only.
    worker.join();
    EXPECT_TRUE(order.empty()); // nothing runs off the loop
    fnd::RunLoop::main().runDue();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(RunLoopTest, NextTurnWorkScheduledWhileRunningWaitsForTheNextTurn)
{
    int runs = 0;
    // A std::function with a name, since the lambda has to refer to itself. It is captured by
    // reference and so has to outlive the pending work.
    std::function<void()> again = [&] {
        ++runs;
        fnd::RunLoop::main().performNextTurn(again);
    };
    fnd::RunLoop::main().performNextTurn(again);
    // One runDue is one turn: the work queued by the callback stays behind for the second runDue,
    // so the count goes from 1 to 2.
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(runs, 1);
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(runs, 2);
    // A next call is still pending and refers to these locals, so it has to be dropped before they
    // go out of scope.
    fnd::RunLoop::main().reset();
}

} // namespace

namespace {

TEST_F(RunLoopTest, WorkReschedulingItselfAtOneInstantStopsWithAnErrorInsteadOfHanging)
{
    // Each run queues another at the same instant, so catching up with that instant would never
    // end and the clock could not move on.
    std::function<void()> again = [&] { fnd::RunLoop::main().performNextTurn(again); };
    fnd::RunLoop::main().performNextTurn(again);
    EXPECT_THROW(runFor(1.0), std::runtime_error);
    // Work is left over after the exception, and it refers to the local function.
    fnd::RunLoop::main().reset();
}

} // namespace

namespace {

class SuspendedRunLoopTest : public ManualLoopTest {};

// Suspended from 0.25 s to 5.25 s: a repeating timer of 0.1 s, a delayed call due at 0.5 s and
// a task posted from another thread all wait; on resume each runs once, in the usual order.
TEST_F(SuspendedRunLoopTest, NothingFiresWhileSuspendedAndATimerResumesWithOneCollapsedTick)
{
    auto& loop = fnd::RunLoop::main();
    std::vector<std::string> log;
    auto timer = fnd::Timer::scheduledTimer(0.1, true, [&](fnd::Timer&) { log.push_back("tick@" + std::to_string(now())); });
    // A null target is allowed: the call then belongs to no object and holds nothing alive.
    loop.performAfter(0.5, nullptr, [&] { log.push_back("delayed"); });
    runFor(0.25);
    ASSERT_EQ(log.size(), 2u);

    loop.suspend();
    // The temporary thread is joined in the same statement, so the task is surely queued before
    // the loop is turned.
    std::thread([&] { loop.post([&] { log.push_back("posted"); }); }).join();
    loop.performNextTurn([&] { log.push_back("next turn"); });
    runFor(5.0);
    // Each way of turning the loop is tried while it is suspended: runFor, runDue, which returns
    // how many calls it ran, and waitAndRun.
    EXPECT_EQ(loop.runDue(), 0u);
    loop.waitAndRun(0.001);
    EXPECT_EQ(log.size(), 2u) << "nothing ran while suspended";
    EXPECT_LT(loop.nextFireTime(), 0) << "a suspended loop has nothing to wake a backend for";

    loop.resume();
    // The next-turn work was queued at 0.25, the tick was due at 0.3 and the delayed call at 0.5,
    // which gives their order; the posted task comes after them.
    loop.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"tick@0.100000", "tick@0.200000", "next turn", "tick@5.250000", "delayed",
                                             "posted"}))
        << "fifty missed ticks fire once; the overdue call and the waiting work run once each, in time order";
    log.clear();
    // Ends at 5.35. A schedule restarted from the late tick at 5.25 would fire there, while the
    // timer's own grid gives 5.3.
    runFor(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@5.300000"})) << "then on the timer's own schedule";
    timer->invalidate();
}

TEST_F(SuspendedRunLoopTest, OnASuspendableClockTheTimerTakesUpWhereItStoppedWithNoTickLost)
{
    auto& loop = fnd::RunLoop::main();
    auto suspendable = std::make_shared<fnd::SuspendableClock>(clock);
    // Installed before the timer is made, so that its due times are reckoned on the clock that can
    // be suspended.
    fnd::setClock(suspendable);
    int ticks = 0;
    auto timer = fnd::Timer::scheduledTimer(0.1, true, [&](fnd::Timer&) { ++ticks; });
    clock->advance(0.25);
    loop.runDue();
    // The second turn shows that the ticks of 0.1 and 0.2 were merged into one and that none was
    // left queued.
    loop.runDue();
    ASSERT_EQ(ticks, 1) << "late by a tick and a half: once";

    const double wallBefore = suspendable->timeIntervalSinceReferenceDate();
    // The loop stops before its clock, and on resume the clock starts first, so the loop never
    // runs on a stopped clock.
    loop.suspend();
    suspendable->suspend();
    clock->advance(10.0);
    EXPECT_DOUBLE_EQ(suspendable->monotonic(), 0.25) << "the loop's time stands still";
    EXPECT_DOUBLE_EQ(suspendable->timeIntervalSinceReferenceDate(), wallBefore + 10.0) << "the wall time goes on";
    suspendable->resume();
    loop.resume();
    // The loop's time is still 0.25 here and the next tick is due at 0.3, so the ten seconds of
    // wall time bring none.
    loop.runDue();
    EXPECT_EQ(ticks, 1) << "the suspended time is not counted: no tick is due";
    clock->advance(0.05);
    loop.runDue();
    EXPECT_EQ(ticks, 2) << "the next tick comes 0.05 s after the resume, where it stood";
    EXPECT_NEAR(suspendable->monotonic(), 0.3, 1e-9);
    // The timer is stopped before the fixture's clock goes back in place, so it is not left to run
    // on a clock with a different time.
    timer->invalidate();
    fnd::setClock(clock);
}

TEST(SuspendableClockTest, EverySpellIsLeftOutOfTheMonotonicTimeAndNoneOfTheWallTime)
{
    // Starts the wall time at 1000, while the wrapping clock counts its monotonic time from zero.
    auto inner = std::make_shared<fnd::ManualClock>(1000.0);
    fnd::SuspendableClock clock(inner);
    struct Step {
        // Applied before the advance of the same row, so the row's seconds count for the new
        // state.
        bool suspend;
        double advance;
        double monotonic;
        double wall;
    };
    // The rows build on each other. The seconds spent running are 2, 0.5 and 1, so the monotonic
    // time ends at 3.5; all 12.5 seconds count for the wall time, which ends at 1012.5.
    const Step steps[] = {
        {false, 2.0, 2.0, 1002.0},
        {true, 5.0, 2.0, 1007.0},
        {true, 1.0, 2.0, 1008.0}, // a second suspend changes nothing
        {false, 0.5, 2.5, 1008.5},
        {true, 3.0, 2.5, 1011.5},
        {false, 1.0, 3.5, 1012.5},
    };
    for (const auto& step : steps) {
        if (step.suspend) clock.suspend();
        else clock.resume();
        // The inner clock is moved directly: it knows nothing of the suspension, which is the
        // wrapper's own doing.
        inner->advance(step.advance);
        EXPECT_EQ(clock.isSuspended(), step.suspend);
        EXPECT_DOUBLE_EQ(clock.monotonic(), step.monotonic);
        EXPECT_DOUBLE_EQ(clock.timeIntervalSinceReferenceDate(), step.wall);
    }
}

} // namespace

namespace {

class DelayedCallTest : public ManualLoopTest {};

// One call due at 1 s and a second one due at 2 s; the first one's handle is cancelled at a
// given moment. Cancelling never touches the second call, and a spent handle does nothing.
TEST_F(DelayedCallTest, CancelDropsOnlyItsOwnCallAndOnlyWhileItIsPending)
{
    struct Case {
        const char* when;
        double runBefore; // seconds run before the cancel
        bool firstRuns;
    };
    // The middle row stops a billionth of a second short of the due time, the last moment at which
    // a cancel still has an effect.
    const Case cases[] = {
        {"before it is due", 0.5, false},
        {"at its own instant, before the loop turns", 1.0 - 1e-9, false},
        {"after it ran", 1.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        fnd::RunLoop::main().reset();
        std::vector<std::string> log;
        auto& loop = fnd::RunLoop::main();
        auto first = loop.performAfter(1.0, nullptr, [&] { log.push_back("first"); });
        // Copied while the call is pending, to show that the state belongs to the call and not to
        // one handle.
        const auto copy = first;
        // Due at the same instant as the first call, so a cancel that went by time rather than by
        // call would drop it as well.
        loop.performAfter(1.0, nullptr, [&] { log.push_back("tie"); });
        loop.performAfter(2.0, nullptr, [&] { log.push_back("second"); });
        runFor(c.runBefore);
        EXPECT_EQ(copy.isPending(), !c.firstRuns);
        first.cancel();
        first.cancel(); // twice is once
        EXPECT_FALSE(first.isPending());
        EXPECT_FALSE(copy.isPending()) << "a copy refers to the same call";
        runFor(3.0);
        std::vector<std::string> expected{"tie", "second"};
        // The first call was scheduled before the tie, so when it ran at all it comes first.
        if (c.firstRuns) expected.insert(expected.begin(), "first");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(DelayedCallTest, ACallIsNoLongerPendingOnceItHasBegun)
{
    auto& loop = fnd::RunLoop::main();
    // Declared ahead of the call because the callback refers to it; it is assigned well before the
    // loop runs the callback.
    fnd::DelayedCall self;
    bool pendingInside = true;
    int runs = 0;
    self = loop.performAfter(1.0, nullptr, [&] {
        ++runs;
        pendingInside = self.isPending();
        // The call has already left the pending state, so neither the count nor the running
        // callback is affected.
        self.cancel(); // cancelling itself while it runs changes nothing
    });
    runFor(2.0);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(pendingInside);
}

TEST_F(DelayedCallTest, ACallCancelledByAnotherDueAtTheSameInstantDoesNotRun)
{
    auto& loop = fnd::RunLoop::main();
    std::vector<std::string> log;
    fnd::DelayedCall later;
    loop.performAfter(1.0, nullptr, [&] {
        log.push_back("first");
        // Both calls are due in the same turn, so the loop has to notice this cancel after it has
        // begun working through that instant.
        later.cancel();
    });
    later = loop.performAfter(1.0, nullptr, [&] { log.push_back("later"); });
    loop.performAfter(1.0, nullptr, [&] { log.push_back("last"); });
    runFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

TEST_F(DelayedCallTest, AHandleOutlivingTheLoopsResetIsSpentAndHarmless)
{
    auto& loop = fnd::RunLoop::main();
    fnd::DelayedCall never;
    never.cancel(); // a handle of no call
    EXPECT_FALSE(never.isPending());

    int runs = 0;
    auto stale = loop.performAfter(1.0, nullptr, [&] { ++runs; });
    // Drops the pending call, so the handle now refers to a call that no longer exists.
    loop.reset();
    EXPECT_FALSE(stale.isPending());
    // Has the same delay as the dropped call, so a handle that found its call by position or time
    // could hit this one by mistake.
    loop.performAfter(1.0, nullptr, [&] { ++runs; });
    stale.cancel();
    runFor(1.0);
    EXPECT_EQ(runs, 1) << "the stale handle reaches no call scheduled after the reset";
}

// A target whose release cancels another pending call, as a screen going away does.
TEST_F(DelayedCallTest, ATargetReleasedByACancelMayCancelMore)
{
    struct Canceller {
        fnd::DelayedCall* other = nullptr;
        // Runs while the loop is in the middle of a cancel, so the loop is entered a second time.
        // The pointer has to be set before the target is released.
        ~Canceller() { other->cancel(); }
    };
    const bool byHandle[] = {true, false};
    for (const bool handle : byHandle) {
        SCOPED_TRACE(handle ? "by handle" : "by target");
        auto& loop = fnd::RunLoop::main();
        int runs = 0;
        fnd::DelayedCall other;
        auto target = std::make_shared<Canceller>();
        target->other = &other;
        // Taken before the move below, which empties the local pointer. It is used as an identity
        // only.
        const void* id = target.get();
        // Moving the target in leaves the loop as its only owner, so the cancel below is what
        // destroys it.
        auto call = loop.performAfter(1.0, std::move(target), [&] { ++runs; });
        other = loop.performAfter(1.0, nullptr, [&] { ++runs; }); // right after it in the schedule
        // Dropping this call releases its target, whose destructor cancels the neighbouring call.
        // Either way of cancelling has to cope with the schedule changing under it.
        if (handle) call.cancel();
        else loop.cancelPreviousPerformRequests(id);
        EXPECT_FALSE(other.isPending());
        runFor(2.0);
        EXPECT_EQ(runs, 0);
    }
}

// The start of a game asks for the ready label twice when a panel closes in between: both
// calls are pending, and dropping the set drops both.
TEST_F(DelayedCallTest, PendingCallsCancelsEveryCallItHolds)
{
    auto& loop = fnd::RunLoop::main();
    fnd::PendingCalls calls;
    int runs = 0;
    calls.add(loop.performAfter(0.5, nullptr, [&] { ++runs; }));
    calls.add(loop.performAfter(0.5, nullptr, [&] { ++runs; }));
    calls.add(loop.performAfter(0.1, nullptr, [&] { ++runs; }));
    EXPECT_EQ(calls.pendingCount(), 3u);
    // Long enough for the call at 0.1 but not for the two at 0.5, which leaves one call spent and
    // two pending in the set.
    runFor(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(calls.pendingCount(), 2u) << "a call that ran is no longer counted";
    calls.cancelAll();
    EXPECT_EQ(calls.pendingCount(), 0u);
    // Runs past 0.5, where the two cancelled calls would have raised the count to 3.
    runFor(1.0);
    EXPECT_EQ(runs, 1);

    calls.add(loop.performAfter(0.5, nullptr, [&] { ++runs; }));
    runFor(1.0);
    EXPECT_EQ(runs, 2) << "the set takes new calls after a cancel";
}

} // namespace
