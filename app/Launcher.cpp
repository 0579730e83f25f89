/*
 * Carries a run from the program's arguments to its exit status. runFromCommandLine parses the
 * options, answers help and version at once, sets up the platform, claims the data folder and then
 * picks one of three ways to run: driver, screenshot or window. The platform pieces are shared,
 * program-wide objects, so the order matters: resources and settings come before the application,
 * and a driver run releases the application before its backend goes.
 */
#include "app/Launcher.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/WindowedRun.h"
#include "platform/backend/headless/Driver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolderLock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ResourceError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SettingsLoader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Device.h"

namespace app {

namespace {
// Works from the running program's own path: /usr/bin/tavro-lite leads to
// /usr/share/tavro-lite/resources. Gives an empty path when the link can't be read; whether the
// folder exists is left to the caller.
std::filesystem::path installedResources()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().parent_path() / "share" / "tavro-lite" / "resources";
}

// Returns the status it was given, so a caller can report and leave in one statement.
int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "tavro-lite: %s\n", message.c_str());
    return status;
}
} // namespace

std::vector<std::filesystem::path> resourceDirectories()
{
    std::vector<std::filesystem::path> dirs;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TAVRO_RESOURCES"); env && *env) {
        dirs.emplace_back(env);
    } else if (std::filesystem::path installed = installedResources(); !installed.empty() && std::filesystem::is_directory(installed)) {
        // An installed program keeps the generated pictures and sounds in the same folder.
        dirs.push_back(installed);
        return dirs;
    } else {
        // Added without testing that it exists, so the list always has at least one entry;
        // preparePlatform relies on that when it takes the front.
        dirs.push_back(std::filesystem::path(TAVRO_SOURCE_DIR) / "resources");
    }
    if (std::filesystem::path generated = std::filesystem::path(TAVRO_BINARY_DIR) / "resources";
        std::filesystem::is_directory(generated))
        dirs.push_back(generated);
    return dirs;
}

void preparePlatform(const Options& options)
{
    // Must come before the data folder is claimed in runFromCommandLine, which asks for the
    // current one.
    if (options.dataDir) fnd::setDataDirectory(*options.dataDir);
    auto& bundle = fnd::Bundle::main();
    // Drops what the bundle held before, so a repeated call doesn't pile up folders.
    bundle.reset();
    const auto dirs = resourceDirectories();
    for (const auto& dir : dirs) bundle.addResourceDirectory(dir);
    try {
        // Only the first folder is handed over for the shipped settings, so the lookup order
        // decides which ones are used.
        fnd::loadSettings(dirs.front(), options.settingsFiles, options.settingAssignments);
    } catch (const fnd::ResourceError& error) {
        // Rethrown as a usage error so that the exit status becomes 2; a ResourceError from
        // another step here passes through and ends in 1.
        throw UsageError(error.what());
    }
    const auto profile = ui::DeviceProfile::named(options.device);
    if (!profile) throw UsageError("unknown device profile '" + options.device + "'");
    ui::installDeviceProfile(*profile, options.osVersion);
}

ui::LaunchOptions launchOptionsFrom(const Options& options, double now)
{
    ui::LaunchOptions launch;
    // The text was checked to be a JSON object when the command line was read, so a failure isn't
    // expected here.
    if (options.launchPush) launch.remoteNotification = fnd::parseJson(*options.launchPush);
    if (options.launchLocal) {
        ui::LocalNotification tapped;
        // The tapped reminder is dated to the start of the run, as if it had just fired.
        tapped.fireDate = now;
        tapped.timeZone = ui::LocalNotification::defaultTimeZone();
        tapped.soundName = ui::LocalNotification::kDefaultSoundName;
        tapped.userInfo = fnd::parseJson(*options.launchLocal);
        // "action" and "alert" are used only when they are strings; otherwise the notification
        // keeps its default for that field.
        if (auto it = tapped.userInfo->find("action"); it != tapped.userInfo->end() && it->is_string())
            tapped.alertAction = it->get<std::string>();
        if (auto it = tapped.userInfo->find("alert"); it != tapped.userInfo->end() && it->is_string())
            tapped.alertBody = it->get<std::string>();
        tapped.applicationIconBadgeNumber = 1;
        launch.localNotification = std::move(tapped);
    }
    if (options.openURL) {
        launch.url = *options.openURL;
        launch.sourceApplication = "desktop";
    }
    return launch;
}

namespace {
// The application's objects go while the platform they use is still there.
void releaseApplication()
{
    // Alerts go first, then the application, then the run loop.
    ui::AlertView::removeAllAlerts();
    ui::Application::shared().reset();
    fnd::RunLoop::main().reset();
}

int drive(const Options& options, const std::string& delegateClassName)
{
    // Standard output carries the driver's answers alone; the program's own plain output
    // goes to standard error with the log.
    fnd::setPrintSink([](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    });
    // One start time serves both the backend and the launch options, so a tapped reminder's fire
    // date agrees with the run's clock. Without --now it is the real time.
    const double wallStart = options.now.value_or(fnd::SystemClock().timeIntervalSinceReferenceDate());
    headless::HeadlessBackend backend(wallStart);
    try {
        backend.launch(ui::makeDelegate(delegateClassName), launchOptionsFrom(options, wallStart));
    } catch (const std::exception& error) {
        // Released here as well, since a failed launch may already have created objects, and the
        // backend is destroyed on return.
        releaseApplication();
        return fail(1, std::string("the application could not start: ") + error.what());
    }
    headless::Driver driver(backend);
    const int status = driver.run(std::cin, std::cout);
    // Done while `backend` is still in scope, for the same reason.
    releaseApplication();
    return status;
}
} // namespace

int runFromCommandLine(int argc, char** argv, const std::string& delegateClassName)
{
    if (argc > 0 && argv[0]) fnd::setProcessName(std::filesystem::path(argv[0]).filename().string());
    Options options;
    try {
        // With an argument count of 0 both ends are argv itself, which gives an empty list instead
        // of stepping past the end.
        options = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const UsageError& error) {
        return fail(2, error.what());
    }
    // Help and version are answered before the platform is touched, so they work while another
    // copy holds the data folder. With both given, help wins.
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tavro-lite %s\n", TAVRO_VERSION);
        return 0;
    }
    try {
        preparePlatform(options);
    } catch (const UsageError& error) {
        return fail(2, error.what());
    } catch (const fnd::ResourceError& error) {
        return fail(1, error.what());
    }
    // One copy of the game per data folder, whichever way it runs.
    if (const auto refused = fnd::claimDataFolder(fnd::dataDirectory())) return fail(1, *refused);
    // Reached only with the data folder claimed. Pictures are drawn at one pixel per point unless
    // --scale says otherwise.
    sdl::installScreenshotRenderer(static_cast<float>(options.scale.value_or(1)));
    // The parser refuses --drive together with --screenshot, so the order of these two tests
    // decides nothing.
    if (options.drive) return drive(options, delegateClassName);
    if (options.screenshot) return runScreenshot(options, delegateClassName);
    return runWindowed(options, delegateClassName);
}

// Must be called before ui::applicationMain for that to run the program this way.
void installCommandLineHost() { ui::setApplicationHost(runFromCommandLine); }

} // namespace app
