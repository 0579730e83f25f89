/*
 * Picks the per-user data and config folders from environment variables; a data folder set by the
 * caller replaces the one worked out from the environment.
 */
#include "platform/foundation/Paths.h"

#include <cstdlib>
#include <optional>

namespace fnd {

namespace {
std::filesystem::path homeBased(const char* xdgVariable, const char* fallback)
{
    // A variable that is set but empty counts as unset, and so does HOME below.
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::filesystem::path(xdg) / "tavro-lite";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "tavro-lite";
}

std::optional<std::filesystem::path>& chosenDataDirectory()
{
    static std::optional<std::filesystem::path> dir;
    return dir;
}
} // namespace

const std::filesystem::path& dataDirectory()
{
    auto& dir = chosenDataDirectory();
    if (!dir) dir = homeBased("XDG_DATA_HOME", ".local/share");
    std::error_code ignored;
    // Runs on every call; a failure is not reported, so the returned folder may not exist.
    std::filesystem::create_directories(*dir, ignored);
    return *dir;
}

void setDataDirectory(std::filesystem::path dir) { chosenDataDirectory() = std::move(dir); }

std::filesystem::path configDirectory() { return homeBased("XDG_CONFIG_HOME", ".config"); }

} // namespace fnd
