/*
 * Gives tests of the app delegate a controlled process: a known time zone, a captured log and a
 * clock they can move. SetUp fixes the zone before the shell's own set-up runs and TearDown undoes
 * the steps in turn. A test calls launch, may call awayFor to play an absence, then looks at the
 * application's state or at logLines.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TavrelAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/LaunchOptions.h"
#include "tests/support/ShellTest.h"

namespace apptest {

// The shell's world with the log captured and a fixed time-zone rule (no time-zone database
// needed), so noon and days fall where the test expects them.
class AppTest : public testsupport::ShellTest {
protected:
    // A POSIX rule, where -1 means one hour ahead of UTC; summer time runs from the last Sunday of
    // March to the last Sunday of October.
    static constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

    void SetUp() override
    {
        // The value is copied because setenv may invalidate the pointer, and hadZone_ keeps an
        // empty TZ apart from an unset one.
        const char* previous = std::getenv("TZ");
        hadZone_ = previous != nullptr;
        if (previous) savedZone_ = previous;
        setenv("TZ", kZone, 1);
        tzset();
        ShellTest::SetUp();
        fnd::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        fnd::setLogSink(nullptr);
        ShellTest::TearDown();
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::shared_ptr<app::TavrelAppDelegate> launch(const ui::LaunchOptions& options = {})
    {
        auto made = std::make_shared<app::TavrelAppDelegate>();
        EXPECT_TRUE(backend->launch(made, options));
        return made;
    }

    // The player leaves for `seconds` and comes back.
    void awayFor(double seconds)
    {
        // The clock moves between the two calls, so the return sees the whole absence at once.
        // Negative seconds set the clock back.
        auto& application = ui::Application::shared();
        application.enterBackground();
        backend->clock().setWallTime(backend->clock().timeIntervalSinceReferenceDate() + seconds);
        application.enterForeground();
    }

    bool logged(const std::string& line) const { return std::find(logLines.begin(), logLines.end(), line) != logLines.end(); }
    bool loggedContaining(const std::string& part) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const auto& line) { return line.find(part) != std::string::npos; });
    }
    // Without a match the result is the number of lines, which is past any real index; check for
    // that before comparing the order of two entries.
    std::size_t firstLogIndex(const std::string& prefix) const
    {
        for (std::size_t i = 0; i < logLines.size(); ++i) {
            if (logLines[i].rfind(prefix, 0) == 0) return i;
        }
        return logLines.size();
    }

    // The local wall clock of a time in seconds since the reference date.
    static std::tm localTimeOf(double sinceReference)
    {
        const auto seconds = static_cast<std::time_t>(fnd::unixFromReference(sinceReference));
        std::tm local{};
        localtime_r(&seconds, &local);
        return local;
    }

    std::vector<std::string> logLines;

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

} // namespace apptest
