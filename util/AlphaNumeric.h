#pragma once

#include <string>
#include <string_view>

// String operations of the group "AlphaNumeric".
namespace AlphaNumeric {

// Reduces a text to ASCII letters, digits and "_". Each UTF-16 unit counts as its low 8 bits
// read as a signed byte: a letter or digit stays, a space becomes "_", everything else
// (including every value of 128 and more) is dropped. A unit beyond ASCII whose low byte is a
// letter counts as that letter (U+0141 gives "A").
std::string makeIntoAlphaNumeric(std::string_view text);

} // namespace AlphaNumeric
