/*
 * Checks the timing arithmetic behind the frame loop: how long to wait for the next thing to do,
 * and how long a frame lasts. Times go in as plain seconds and waits come out as whole
 * milliseconds, so the cases need neither a clock nor a display.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/FramePacing.h"

namespace {

TEST(FramePacingTest, SleepsUntilTheNextTimerOrFrameAndNeverSpins)
{
    struct Case {
        const char* what;
        // A negative nextFire means that no timer is set, and nextFrame counts only while moving
        // is true. An expected -1 is a wait without a time limit.
        double now, nextFire;
        bool moving;
        double nextFrame;
        int expected;
    };
    const Case cases[] = {
        {"nothing scheduled, nothing moving: wait for an event", 10, -1, false, 10.016, -1},
        {"a timer in half a second", 10, 10.5, false, 10.016, 500},
        {"a timer due already", 10, 9.0, false, 0, 0},
        {"a timer just short of now is rounded up, not polled", 10, 10.0004, false, 0, 1},
        {"moving: the next frame comes first", 10, 10.5, true, 10.016, 16},
        {"moving: an earlier timer comes first", 10, 10.005, true, 10.016, 5},
        {"moving with nothing scheduled", 10, -1, true, 10.010, 10},
        {"moving and the frame is late", 10, -1, true, 9.99, 0},
        {"a timer a week away is looked at again after a day", 0, 7 * 86400.0, false, 0, 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sdl::waitMilliseconds(c.now, c.nextFire, c.moving, c.nextFrame), c.expected);
    }
}

TEST(FramePacingTest, FrameIntervalFollowsTheDisplayAndFallsBackTo60Hz)
{
    EXPECT_DOUBLE_EQ(sdl::frameInterval(60), 1.0 / 60);
    EXPECT_DOUBLE_EQ(sdl::frameInterval(144), 1.0 / 144);
    EXPECT_DOUBLE_EQ(sdl::frameInterval(0), 1.0 / 60);
    // A rate of 1000 is handled like the unknown rate 0 and gets the 60 Hz interval.
    EXPECT_DOUBLE_EQ(sdl::frameInterval(1000), 1.0 / 60);
}

} // namespace
