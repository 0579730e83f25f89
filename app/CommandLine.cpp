/*
 * Turns the argument list into an Options record and writes the help text, both from one table, so
 * what is parsed and what is shown stay in step. parseCommandLine finds the table entry for an
 * argument, works out its value and hands it to the entry's apply function, which checks it and
 * stores it. Rules between options are tested once all arguments are read. A refusal is thrown as
 * UsageError, so a caller never receives a half-filled record.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <functional>

#include "app/IsoTime.h"
#include "platform/foundation/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {
// One row of the option table. valueName does two jobs: it tells the parser to fetch a value, and
// it is the placeholder shown in the help.
struct OptionSpec {
    const char* name;
    const char* valueName; // null: a flag without a value
    const char* help;
    // Receives an empty string for a flag; throws UsageError when it refuses the value.
    std::function<void(Options&, const std::string& value)> apply;
};

// The option's value when it is the text of a JSON object.
std::string jsonObjectOption(const char* option, const std::string& value)
{
    // Parsed only as a check: the caller gets the original text back, and launchOptionsFrom parses
    // it again.
    nlohmann::json parsed;
    try {
        parsed = fnd::parseJson(value);
    } catch (const fnd::JsonError& error) {
        throw UsageError(std::string(option) + ": not valid JSON: " + error.what());
    }
    // A list, a number or null is valid JSON too, but launchOptionsFrom looks up entries by key,
    // which needs an object.
    if (!parsed.is_object()) throw UsageError(std::string(option) + ": expected a JSON object");
    return value;
}

// A plain decimal number such as 2 or 1.25 (no exponent, no sign, no "inf").
float decimalOption(const char* option, const std::string& value, const char* range, float lowest, float highest)
{
    // This runs before std::stof, which by itself would take "-1", "1e3", " 2" or "inf". The count
    // refuses "1.2.3", and the last test a lone point without digits.
    const bool plain = !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos &&
                       std::count(value.begin(), value.end(), '.') <= 1 && value != ".";
    std::size_t used = 0;
    float number = 0;
    if (plain) {
        try {
            number = std::stof(value, &used);
        } catch (const std::exception&) {
            // A value too large for a float throws; 0 can't equal the length of a non-empty value,
            // so it ends in the same message as other bad input.
            used = 0;
        }
    }
    // Both limits are allowed values. `range` is only text for the message, so it must be kept in
    // step with `lowest` and `highest`.
    if (!plain || used != value.size() || !(number >= lowest && number <= highest))
        throw UsageError(std::string(option) + ": expected a number from " + range + ", such as 2 or 1.5, not '" + value + "'");
    return number;
}

// Looser than decimalOption: whatever std::stod reads in full is taken, so "1e3" means 1000
// seconds. `most` is shown as a whole number in the message.
double secondsOption(const char* option, const std::string& value, double most)
{
    std::size_t used = 0;
    double seconds = -1;
    try {
        seconds = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "5s" fails because only one of its two characters was used. Writing !(seconds >= 0) instead
    // of seconds < 0 also refuses "nan", which compares false with everything.
    if (used == 0 || used != value.size() || !(seconds >= 0) || seconds > most)
        throw UsageError(std::string(option) + ": expected seconds from 0 to " + std::to_string(static_cast<int>(most)) +
                         ", not '" + value + "'");
    return seconds;
}

// Built once, on the first call, and not changed afterwards, so the parser may keep a pointer to a
// row. Row order is the order of the help. A name must not contain "=", since the parser cuts the
// argument there before comparing.
const std::vector<OptionSpec>& optionTable()
{
    static const std::vector<OptionSpec> table = {
        {"--help", nullptr, "show this help and exit", [](Options& o, const std::string&) { o.help = true; }},
        {"--version", nullptr, "show the version and exit", [](Options& o, const std::string&) { o.version = true; }},
        {"--drive", nullptr, "run headless, one driver command per line on standard input, one JSON answer per line",
         [](Options& o, const std::string&) { o.drive = true; }},
        {"--scale", "N", "window pixels per point, 0.5 to 8, decimals allowed (default: the largest whole scale that fits "
                         "the screen, less than 1 when even 1 does not; 1 for pictures)",
         [](Options& o, const std::string& v) { o.scale = decimalOption("--scale", v, "0.5 to 8", 0.5f, 8.0f); }},
        {"--screenshot", "FILE", "start without a window, draw the screen into a PNG file and exit",
         [](Options& o, const std::string& v) {
             // "--screenshot=" reaches this point with an empty value, which would otherwise still
             // count as the option being set.
             if (v.empty()) throw UsageError("--screenshot: the file must not be empty");
             o.screenshot = v;
         }},
        {"--wait", "SECONDS", "with --screenshot: let the application run that long first (up to 3600)",
         [](Options& o, const std::string& v) { o.wait = secondsOption("--wait", v, 3600); }},
        {"--renderer", "software|accelerated",
         "how the window is drawn: SDL's software renderer (default) or an accelerated one (OpenGL, for a real GPU)",
         [](Options& o, const std::string& v) {
             if (v != "software" && v != "accelerated")
                 throw UsageError("--renderer: expected software or accelerated, not '" + v + "'");
             o.acceleratedRenderer = v == "accelerated";
         }},
        {"--device", "phone|tall|tablet", "device profile: 320x480, 320x568 (default) or 768x1024 points",
         [](Options& o, const std::string& v) {
             // preparePlatform looks the same word up as a device profile, so a new profile has to
             // be added to this test as well.
             if (v != "phone" && v != "tall" && v != "tablet")
                 throw UsageError("--device: expected phone, tall or tablet, not '" + v + "'");
             o.device = v;
         }},
        {"--os", "VERSION", "OS version text the device reports (default 6.1)",
         [](Options& o, const std::string& v) {
             if (v.empty()) throw UsageError("--os: the version must not be empty");
             o.osVersion = v;
         }},
        {"--data-dir", "DIR", "data folder (default $XDG_DATA_HOME/tavro-lite)",
         [](Options& o, const std::string& v) {
             if (v.empty()) throw UsageError("--data-dir: the folder must not be empty");
             o.dataDir = v;
         }},
        {"--now", "ISO-8601", "wall clock at start, e.g. 2025-06-01T12:00:00Z (headless runs)",
         [](Options& o, const std::string& v) {
             // Text without a zone is read as local time, so the same argument can mean different
             // moments on different machines.
             o.now = parseIsoDateTime(v);
             if (!o.now) throw UsageError("--now: expected an ISO-8601 time such as 2025-06-01T12:00:00Z, not '" + v + "'");
         }},
        {"--settings", "FILE", "settings file merged over the shipped and the user's settings (repeatable)",
         [](Options& o, const std::string& v) { o.settingsFiles.push_back(v); }},
        {"--setting", "KEY=VALUE", "one setting, over every settings file (repeatable)",
         [](Options& o, const std::string& v) {
             // Only the first "=" matters and the key before it must not be empty: "a=b=c" and
             // "a=" pass, "=b" does not. The text is stored unsplit.
             const auto equals = v.find('=');
             if (equals == std::string::npos || equals == 0) throw UsageError("--setting: expected KEY=VALUE, not '" + v + "'");
             o.settingAssignments.push_back(v);
         }},
        {"--open-url", "URL", "hand the application a URL to open right after launch",
         [](Options& o, const std::string& v) { o.openURL = v; }},
        {"--launch-push", "JSON", "launch as if from a tapped push notification with this payload",
         [](Options& o, const std::string& v) { o.launchPush = jsonObjectOption("--launch-push", v); }},
        {"--launch-local", "JSON", "launch as if from a tapped reminder with this user information",
         [](Options& o, const std::string& v) { o.launchLocal = jsonObjectOption("--launch-local", v); }},
    };
    return table;
}
} // namespace

// Walks the arguments once from left to right. When an option is repeated the last value wins,
// except for --settings and --setting, which collect theirs in order.
Options parseCommandLine(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto equals = argument.find('=');
        // Without "=" the position is npos, and substr then takes the whole argument as the name.
        const std::string name = argument.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const auto& candidate : optionTable()) {
            if (name == candidate.name) spec = &candidate;
        }
        if (!spec || name.rfind("--", 0) != 0) throw UsageError("unknown option '" + argument + "' (see --help)");
        std::string value;
        if (spec->valueName) {
            if (equals != std::string::npos) {
                // Cut at the first "=" only, so "--setting=a=1" gives the value "a=1".
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Moving the index on keeps the loop from reading the value as an option. The next
                // argument is taken whatever it looks like, even if it starts with "--".
                value = arguments[++i];
            } else {
                throw UsageError(std::string(spec->name) + ": missing " + spec->valueName);
            }
        } else if (equals != std::string::npos) {
            throw UsageError(std::string(spec->name) + " takes no value");
        }
        spec->apply(options, value);
    }
    // Tested after the loop so that the order of the options doesn't matter. The tests ask whether
    // an option was given, not what it holds: "--wait 0" needs --screenshot too.
    if (options.drive && options.screenshot) throw UsageError("--drive and --screenshot do not go together (the driver has its own screenshot command)");
    if (options.wait && !options.screenshot) throw UsageError("--wait goes with --screenshot");
    return options;
}

// Runs through the same table as the parser, so a new row shows up here by itself.
std::string helpText()
{
    std::string text = "Usage: tavro-lite [OPTION]...\n";
    for (const auto& spec : optionTable()) {
        std::string left = std::string("  ") + spec.name;
        if (spec.valueName) left += std::string(" ") + spec.valueName;
        // Help texts start at column 32 where they can. "--device phone|tall|tablet" takes 28
        // characters with its indent and is padded; "--renderer software|accelerated" takes 33 and
        // gets two spaces instead.
        if (left.size() < 32) left.resize(32, ' ');
        else left += "  ";
        text += left + spec.help + "\n";
    }
    return text;
}

} // namespace app
