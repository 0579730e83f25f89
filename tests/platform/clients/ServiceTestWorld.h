/*
 * Gives the social and push client tests a known starting state and takes it away again
 * afterwards. SetUp resets the process-wide objects and points them at temporary folders, a sound
 * recorder and a log sink, all owned by the fixture. TearDown lets go of them while those members
 * still exist. Tests then read the outcome from the recorder and from the gathered log lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clients/push/Analytics.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/push/Installation.h"
#include "platform/clients/social/Session.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/platform/clients/LoopbackServiceServer.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace servicetest {

inline constexpr const char* kAppId = "424242";
// A distinctive text, so that finding it in the log cannot be a coincidence.
inline constexpr const char* kClientKey = "client-key-that-must-stay-secret";

// The world of the social and push clients' tests: a manual clock, an empty data folder, a
// resource folder with a property list (social application id, bundle name, permissions) and
// one sound, no settings but what the test sets, and the log captured.
class ServiceTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the resets in between run inside the
        // manual loop's lifetime.
        ManualLoopTest::SetUp();
        ui::Application::shared().reset();
        fnd::setDataDirectory(data.path());
        // The files are written before the folder is added below, because adding it reads the
        // property list and the string tables.
        resources.write("Info.json", std::string(R"({"CFBundleName": "TAVRO Lite", "FacebookAppID": ")") + kAppId +
                                         R"(", "FacebookClientPermissions": "publish_actions,publish_stream"})");
        resources.write("sounds/hint.caf", "not decoded by the recorder");
        resources.write("strings/en/Localizable.json",
                        R"({"ApplicationTitle": "TAVRO Lite", "SubmitCancel": "Cancel", "OKAlert": "OK", "DismissAlert": "Dismiss"})");
        auto& bundle = fnd::Bundle::main();
        bundle.reset();
        bundle.addResourceDirectory(resources.path());
        fnd::Settings::shared().reset();
        media::setSoundPlayer(recorder);
        social::Session::resetActiveSession();
        push::Installation::resetCurrentInstallation();
        push::Backend::reset();
        push::Analytics::reset();
        // The sink captures this fixture, so it must not outlive it.
        fnd::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override
    {
        // Taken off first: from here on nothing is written to logLines, not even by the resets
        // that follow.
        fnd::setLogSink(nullptr);
        ui::AlertView::removeAllAlerts();
        ui::Application::shared().reset();
        social::Session::resetActiveSession();
        push::Installation::resetCurrentInstallation();
        push::Backend::reset();
        push::Analytics::reset();
        media::setSoundPlayer(nullptr);
        fnd::Settings::shared().reset();
        fnd::Bundle::main().reset();
        ManualLoopTest::TearDown();
    }

    // The application running and in use (state active), without a delegate.
    static void makeActive() { ui::Application::shared().launch(nullptr); }

    // Compares whole lines, so the text must match from the first character to the last.
    bool logged(const std::string& line) const
    {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    // Finds a part of any line. Tests also use it the other way round, to show that a key or token
    // did not reach the log.
    bool loggedContaining(const std::string& part) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const auto& line) { return line.find(part) != std::string::npos; });
    }

    testsupport::TempDir data;
    testsupport::TempDir resources;
    // The same object is handed to the media code in SetUp, so the tests see through this pointer
    // what was played.
    std::shared_ptr<media::SoundRecorder> recorder = std::make_shared<media::SoundRecorder>();
    std::vector<std::string> logLines;
};

} // namespace servicetest
