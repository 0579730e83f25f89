#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text scrambler: a short ASCII text becomes decimal digits and back. Each character is
// replaced by a code drawn from its list in the substitution table, the bytes at pairs of
// drawn positions are exchanged, and the positions are written in front of the codes:
// n positions as "%02d", then one "%03d" group per character. It holds no key.
//
// Both directions seed the process-wide `random()` generator with the wall clock in whole
// seconds, so a text scrambled twice within one second gives the same string.
namespace Rezivedivevur_ {

// Position count of a score submission; agreed with the maker's scores service, never changed.
inline constexpr std::int32_t kScorePositionCount = 16;

// Scrambles `text` with `count` positions. The text must be ASCII, at most 100 characters and
// at least `count` long, and the count even and not negative; otherwise std::invalid_argument
// (positions could not be drawn or written).
std::string _animateIn(std::string_view text, std::int32_t count);

} // namespace Rezivedivevur_
