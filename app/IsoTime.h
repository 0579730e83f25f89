#pragma once

#include <optional>
#include <string_view>

namespace app {

// Reads an ISO-8601 date and time: "2025-06-01T09:30:00Z", "2025-06-01T09:30:00.250+02:00",
// "2025-06-01 09:30", "2025-06-01" (midnight). Without a zone the local time is meant.
// Answers seconds since 2001-01-01 00:00:00 UTC, or none for any other text.
std::optional<double> parseIsoDateTime(std::string_view text);

} // namespace app
