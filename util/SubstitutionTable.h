#pragma once

#include <string_view>

// The scrambler's fixed substitution table: for each of the 38 characters "0"-"9", "a"-"z",
// "|" and "+", an ordered list of codes (printable ASCII other than the space; no code in two
// lists). The maker's scores service reads submissions with this same table and stored
// records depend on it: it never changes.
//
// No code is an upper-case letter, "-", "." or "_", so those characters, which lie outside the
// table, pass the scrambler and come back unchanged.
namespace SubstitutionTable {

// The codes of a character in list order; empty when the character has no list.
std::string_view codesOf(signed char character);

// The character whose list holds `code`, or `code` itself when it is no code.
signed char characterOf(signed char code);

} // namespace SubstitutionTable
