#pragma once

#include <string>
#include <string_view>

// Texts of the strings table "Utilities", which the more-games finder and the rating solicitor
// share with the maker's other games.
namespace kit::utilities {

// The text of the key; empty when the table has none.
std::string text(std::string_view key);

// The text of the key used as a format with one text argument: "%@" stands for the argument
// and "%%" for a percent sign. A format with any other conversion, or with more than one
// "%@", throws fnd::ResourceError naming the table's file and the key.
std::string format(std::string_view key, std::string_view argument);

} // namespace kit::utilities
