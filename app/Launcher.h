#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/ui/LaunchOptions.h"

namespace app {

// Resource folders in lookup order: $TAVRO_RESOURCES when set, else for an installed program
// <prefix>/share/tavro-lite/resources next to its <prefix>/bin alone, else the source tree's
// "resources"; then (but for the installed program) the build's generated "resources" when
// present.
std::vector<std::filesystem::path> resourceDirectories();

// Sets the platform up from the options: process name, resources, settings, data folder and
// device. A settings file or value that cannot be used throws UsageError; a broken resource
// throws fnd::ResourceError.
void preparePlatform(const Options& options);

// The launch options the command line asks for (--open-url, --launch-push, --launch-local).
ui::LaunchOptions launchOptionsFrom(const Options& options, double now);

// The whole program after main(): reads the command line, prepares the platform, makes the
// delegate of the named class and runs it: in a window, headless under the driver with
// --drive, or headless into a picture with --screenshot.
// Answers the exit status: 0 done, 1 the application could not start, 2 a bad command line
// or a file it names that cannot be used.
int runFromCommandLine(int argc, char** argv, const std::string& delegateClassName);

// Installs runFromCommandLine as the application host of ui::applicationMain.
void installCommandLineHost();

} // namespace app
