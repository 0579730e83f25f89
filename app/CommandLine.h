#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// What the command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    bool drive = false;                         // --drive: headless, commands on standard input
    std::optional<float> scale;                 // --scale N: pixels per point of the window and pictures
    std::optional<std::filesystem::path> screenshot; // --screenshot FILE: draw headless into a PNG and exit
    std::optional<double> wait;                 // --wait SECONDS: run that long before the screenshot
    std::string device = "tall";                // --device phone|tall|tablet
    bool acceleratedRenderer = false;           // --renderer accelerated (default software)
    std::string osVersion = "6.1";              // --os VERSION
    std::optional<std::filesystem::path> dataDir; // --data-dir DIR
    std::optional<double> now;                  // --now ISO-8601, as reference-date seconds
    std::vector<std::string> settingsFiles;     // --settings FILE (repeatable)
    std::vector<std::string> settingAssignments; // --setting KEY=VALUE (repeatable)
    std::optional<std::string> openURL;         // --open-url URL
    // The JSON texts of these options, as given; each is checked to be a JSON object.
    std::optional<std::string> launchPush;      // --launch-push JSON
    std::optional<std::string> launchLocal;     // --launch-local JSON
};

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" ("--device tablet", "--device=tablet"). Throws UsageError, also for options
// that do not go together (--drive with --screenshot, --wait without --screenshot).
Options parseCommandLine(const std::vector<std::string>& arguments);

// The --help text: a usage line, then every option on one line.
std::string helpText();

} // namespace app
