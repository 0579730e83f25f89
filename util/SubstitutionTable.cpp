/*
 * Maps characters to their codes and codes back to characters through two 256-entry arrays. The
 * compiler checks the table against its rules and fills both arrays from it, so a lookup at run
 * time is a single index and nothing changes afterwards.
 */
#include "util/SubstitutionTable.h"

#include <array>

namespace SubstitutionTable {

namespace {

struct Entry {
    char character;
    std::string_view codes;
};

// Fixed for good: see the header.
constexpr Entry kTable[] = {
    {'0', "{]"},  {'1', ")3"},  {'2', "v"},   {'3', "ng"},  {'4', "cuo"}, {'5', "y"},   {'6', ">"},
    {'7', ",9"},  {'8', "|%"},  {'9', "p"},   {'a', "@08"}, {'b', "="},   {'c', "4;j"}, {'d', ":"},
    {'e', "<"},   {'f', "\"#"}, {'g', "lm"},  {'h', "26"},  {'i', "x"},   {'j', "d"},   {'k', "ar"},
    {'l', "t"},   {'m', "7"},   {'n', "\\/5"}, {'o', "q"},  {'p', "^`~"}, {'q', "+w$"}, {'r', "k"},
    {'s', "z"},   {'t', "(?*"}, {'u', "bs"},  {'v', "'h"},  {'w', "1"},   {'x', "e"},   {'y', "&f"},
    {'z', "!"},   {'|', "["},   {'+', "}i"},
};

struct Lookup {
    std::array<std::string_view, 256> codes{};
    std::array<signed char, 256> inverse{};
};

// Goes through unsigned char so that negative values index the upper half: -1 gives 255.
constexpr unsigned index(signed char value) { return static_cast<unsigned char>(value); }

constexpr Lookup makeLookup()
{
    Lookup lookup;
    // Every value first maps to itself; the table then overwrites only its codes, so the rest pass
    // unchanged.
    for (unsigned v = 0; v < 256; ++v) lookup.inverse[v] = static_cast<signed char>(v);
    for (const Entry& entry : kTable) {
        lookup.codes[index(static_cast<signed char>(entry.character))] = entry.codes;
        // For '4' with "cuo", the entries of 'c', 'u' and 'o' all become '4'.
        for (const char code : entry.codes) lookup.inverse[index(static_cast<signed char>(code))] = static_cast<signed char>(entry.character);
    }
    return lookup;
}

// The table's rules: 38 characters, each with a non-empty list; codes from 33 to 126, none in
// two lists, none of the characters that must pass unchanged.
constexpr bool tableKeepsItsRules()
{
    if (std::size(kTable) != 38) return false;
    std::array<bool, 256> used{};
    for (const Entry& entry : kTable) {
        if (entry.codes.empty()) return false;
        for (const char code : entry.codes) {
            const unsigned v = index(static_cast<signed char>(code));
            // A code used twice would make the way back ambiguous, the later entry winning.
            if (v < 33 || v > 126 || used[v]) return false;
            if ((v >= 'A' && v <= 'Z') || v == '-' || v == '.' || v == '_') return false;
            used[v] = true;
        }
    }
    return true;
}
static_assert(tableKeepsItsRules());

constexpr Lookup kLookup = makeLookup();

} // namespace

// The view points into a string literal and stays valid for the whole run.
std::string_view codesOf(signed char character) { return kLookup.codes[index(character)]; }

signed char characterOf(signed char code) { return kLookup.inverse[index(code)]; }

} // namespace SubstitutionTable
