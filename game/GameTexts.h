#pragma once

#include <string>
#include <string_view>

// Localized formats of the game screen, from the default strings table. A format whose
// conversions do not fit what it is filled with throws fnd::ResourceError naming the strings
// table's file and the key, so a broken table is reported instead of read past.
namespace game::texts {

// The format `key` filled with one text for its "%@" ("%%" is a percent sign; a format without
// "%@" is shown as it is).
std::string withText(std::string_view key, const std::string& text);

// The format `key` filled with one whole number for its "%d".
std::string withNumber(std::string_view key, int number);

} // namespace game::texts
