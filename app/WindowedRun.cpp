/*
 * Runs the application either headless for a single picture or in an SDL window. Both paths make
 * the delegate from its class name, turn a standard exception during the launch or run into a
 * one-line message, and answer an exit status.
 */
#include "app/WindowedRun.h"

#include <cstdio>

#include "app/Launcher.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ApplicationMain.h"

namespace app {

namespace {
constexpr const char* kHeadlessHint = "use --screenshot FILE to draw the screen into a PNG, or --drive for the automation driver";

int fail(const std::string& message)
{
    std::fprintf(stderr, "tavro-lite: %s\n", message.c_str());
    return 1;
}
} // namespace

int runScreenshot(const Options& options, const std::string& delegateClassName)
{
    // One start time serves both the headless clock and the launch options, so the two agree; a
    // time given in the options replaces the system clock.
    const double wallStart = options.now.value_or(fnd::SystemClock().timeIntervalSinceReferenceDate());
    headless::HeadlessBackend backend(wallStart);
    try {
        backend.launch(ui::makeDelegate(delegateClassName), launchOptionsFrom(options, wallStart));
        if (options.wait) backend.runFor(*options.wait);
    } catch (const std::exception& error) {
        return fail(std::string("the application could not start: ") + error.what());
    }
    auto window = ui::Application::shared().keyWindow();
    if (!window) {
        // The application was launched, so it is ended on this path too before the error is
        // reported.
        backend.terminate();
        return fail("the application shows no window to draw");
    }
    // Drawn before terminate, while the application is still running. The result is kept and
    // reported only afterwards, so a failed write also ends the application properly.
    const auto problem = sdl::writeScreenshot(*window, *options.screenshot, static_cast<float>(options.scale.value_or(1)));
    backend.terminate();
    if (problem) return fail(*problem);
    return 0;
}

int runWindowed(const Options& options, const std::string& delegateClassName)
{
    // Checked before the backend is constructed, so a machine without a display gets the message
    // and the hint about the other modes.
    if (auto missing = sdl::SdlBackend::missingDisplay()) return fail(*missing + "; " + kHeadlessHint);
    sdl::SdlBackend backend;
    const auto renderer = options.acceleratedRenderer ? sdl::Renderer::Accelerated : sdl::Renderer::Software;
    if (auto problem = backend.openWindow(fnd::Bundle::main().bundleName(), options.scale.value_or(0), renderer))
        return fail(*problem + "; " + kHeadlessHint);
    const double now = fnd::timeIntervalSinceReferenceDate();
    try {
        // The backend's own status becomes the exit status; 1 from fail is for a start that threw.
        return backend.run(ui::makeDelegate(delegateClassName), launchOptionsFrom(options, now));
    } catch (const std::exception& error) {
        return fail(std::string("the application could not start: ") + error.what());
    }
}

} // namespace app
