#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace ui {

// The push device token of a data folder: 32 random bytes made on first use and kept in the
// folder's file "device-token" (lower-case hexadecimal). None when it cannot be kept.
inline constexpr std::size_t kDeviceTokenBytes = 32;
std::optional<std::vector<std::uint8_t>> keptDeviceToken(const std::filesystem::path& dataDir);

} // namespace ui
