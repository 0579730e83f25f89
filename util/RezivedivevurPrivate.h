#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/Rezivedivevur.h"

// The scrambler's inner operations and the record codec's fixed count.
namespace RezivedivevurPrivate_ {

// Position count of the stored player record; stored records depend on it, never changed.
inline constexpr std::int32_t kRecordPositionCount = 20;

// A scrambled string shorter than its positions.
class RangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// One code drawn from the character's list (a draw of `random()` only for a list of several
// codes), or the value itself when the character has no list.
signed char _animateInChar(signed char character);

// The character that `value` is a code of, or the value itself.
signed char _animateOutChar(signed char value);

// `_animateIn` and `_animateOut` with the record position count.
std::string _animateIn(std::string_view text);
std::optional<std::string> _animateOut(std::string_view scrambled);

// Restores a scrambled string made with `count` positions. None when the string is not
// UTF-8, when a position is no index into the restored bytes, or when the restored bytes are
// not UTF-8. A string shorter than 2 * count UTF-16 units throws RangeError; an odd or
// negative count throws std::invalid_argument.
std::optional<std::string> _animateOut(std::string_view scrambled, std::int32_t count);

} // namespace RezivedivevurPrivate_
