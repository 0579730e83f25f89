#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace testsupport {

// Installs a manual clock and an empty main run loop for the test, and clears both afterwards.
class ManualLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<fnd::ManualClock>(800000000.0);
        fnd::setClock(clock);
        fnd::RunLoop::main().reset();
    }
    void TearDown() override
    {
        fnd::RunLoop::main().reset();
        fnd::setClock(nullptr);
    }
    void runFor(double seconds) { fnd::RunLoop::main().runFor(seconds); }
    double now() const { return clock->monotonic(); }

    std::shared_ptr<fnd::ManualClock> clock;
};

} // namespace testsupport
