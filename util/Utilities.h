#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// String operations of the group "Utilities".
namespace Utilities {

// The text itself when it has fewer than `count` UTF-16 units, otherwise its first `count`
// units. A cut through a surrogate pair leaves U+FFFD for the half kept; a negative count
// gives the empty text.
std::string substringToIndexTolerant(std::string_view text, std::int32_t count);

} // namespace Utilities
