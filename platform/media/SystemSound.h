#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/media/SoundPlayer.h"

namespace media {

// Short sounds played by id, through the installed SoundPlayer. Main thread only.

// Creates a sound from a file. A missing file gives kSilentSound and one log line.
SystemSoundID createSystemSound(const std::filesystem::path& file);
// Creates a sound from a resource of the main bundle ("correct", "wav"). A resource that is
// not there gives kSilentSound and one log line.
SystemSoundID createSystemSound(std::string_view resourceName, std::string_view extension);
// Same, from a path that fnd::Bundle::pathForResource may not have found.
SystemSoundID createSystemSound(const std::optional<std::filesystem::path>& file);

// Starts the sound and returns at once. A silent, disposed or unknown id plays nothing.
void playSystemSound(SystemSoundID id);

// Releases the sound; its id plays nothing afterwards.
void disposeSystemSound(SystemSoundID id);

// Number of sounds created and not yet disposed (for tests and diagnostics).
std::size_t liveSystemSoundCount();

} // namespace media
