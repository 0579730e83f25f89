#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fnd {

// Fills Settings::shared() anew from its layers, in rising precedence:
//   1. "settings.json" in `resourcesDir` (skipped when missing),
//   2. "settings.json" in configDirectory() (skipped when missing),
//   3. each file of `settingsFiles` (--settings FILE), in order; each must exist,
//   4. each "KEY=VALUE" of `keyValues` (--setting KEY=VALUE), in order.
// A malformed file, or an assignment without "=" or with an empty key, throws ResourceError
// naming the file or the option.
void loadSettings(const std::filesystem::path& resourcesDir, const std::vector<std::string>& settingsFiles,
                  const std::vector<std::string>& keyValues);

} // namespace fnd
