#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/DataFile.h"

namespace fnd {

// Resources and settings are small; a larger file is refused rather than read.
inline constexpr std::size_t kResourceFileLimit = 1u << 20;

// Reads a JSON file; a file that is missing, unreadable, not a regular file (a FIFO or a device
// is never read), larger than the limit, malformed or nested deeper than kMaxJsonDepth throws
// ResourceError naming the file and, for a syntax error, the line and column.
nlohmann::json readJsonFile(const std::filesystem::path& file,
                            const FileReadOptions& options = {.followLinks = true, .limit = kResourceFileLimit});

} // namespace fnd
