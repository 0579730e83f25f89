#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fnd {

// One copy of the game per data folder. The first copy holds an exclusive flock on
// "instance.lock" in the folder for the rest of its life (the kernel lets it go when the
// process ends, killed or not) and writes its process id there; a second copy is refused.
inline constexpr const char* kDataFolderLockName = "instance.lock";

// Claims `dir` for this process, then removes the temporary files a killed copy left there.
// None when this process holds the folder (now or already); otherwise the message for the
// player, naming the folder and the running copy's process id. A folder where no lock file
// can be made (read-only) is used without one, after a log line.
std::optional<std::string> claimDataFolder(const std::filesystem::path& dir);

// Lets the folder go (the next claim takes it anew).
void releaseDataFolder();

} // namespace fnd
