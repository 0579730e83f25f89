/*
 * Builds the shared settings by laying files and then command-line assignments over one another,
 * where a later layer is merged or set on top of the earlier ones.
 */
#include "platform/foundation/SettingsLoader.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/ResourceError.h"
#include "platform/foundation/Settings.h"

namespace fnd {

namespace {
constexpr const char* kSettingsFile = "settings.json";

void mergeIfPresent(Settings& settings, const std::filesystem::path& file)
{
    std::error_code error;
    // With the error code, a path that cannot be examined counts as absent and is skipped instead
    // of throwing.
    if (std::filesystem::exists(file, error)) settings.mergeFile(file);
}
} // namespace

void loadSettings(const std::filesystem::path& resourcesDir, const std::vector<std::string>& settingsFiles,
                  const std::vector<std::string>& keyValues)
{
    // Built aside and swapped in, so a bad layer leaves the previous settings in place.
    Settings loaded;
    mergeIfPresent(loaded, resourcesDir / kSettingsFile);
    mergeIfPresent(loaded, configDirectory() / kSettingsFile);
    for (const auto& file : settingsFiles) loaded.mergeFile(file);
    for (const auto& assignment : keyValues) {
        const auto equals = assignment.find('=');
        // Only the first "=" splits: "a=b=c" sets "a" to "b=c", and "a=" sets an empty value.
        if (equals == std::string::npos || equals == 0)
            throw ResourceError("command line", "--setting " + assignment, "expected KEY=VALUE");
        loaded.set(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
    Settings::shared() = std::move(loaded);
}

} // namespace fnd
