#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace fnd {

// Reads a JSON file; a file that is missing, unreadable, malformed or nested deeper than
// kMaxJsonDepth throws ResourceError naming the file and, for a syntax error, the line and column.
nlohmann::json readJsonFile(const std::filesystem::path& file);

} // namespace fnd
