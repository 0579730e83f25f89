#include <gtest/gtest.h>

#include <string>

#include "util/AlphaNumeric.h"
#include "util/Utilities.h"

namespace {

struct FilterCase {
    const char* text;
    const char* kept;
};

const FilterCase kFilterCases[] = {
    {"My iPhone 5", "My_iPhone_5"},
    {"Anna\u2019s iPad", "Annas_iPad"},         // typographic apostrophe: low byte 0x19, dropped
    {"!@#$%^&*()-+=.,;:", ""},                   // symbols only
    {"\u0141ukasz", "Aukasz"},                   // U+0141: low byte 0x41 is "A"
    {"a\u2020b", "a_b"},                          // U+2020: low byte 0x20 is the space
    {"caf\u00e9 cr\u00e8me", "caf_crme"},         // accents: low bytes of 128 and more
    {"x\U0001F600y", "xy"},                      // emoji D83D DE00: "=" and 0x00, both dropped
    {"\U0001F641", "A"},                         // emoji D83D DE41: the low unit's byte is "A"
    {"tab\there\nnew", "tabherenew"},             // only the space becomes "_"
    {"", ""},
};

TEST(AlphaNumeric, KeepsLettersDigitsAndTurnsSpacesIntoUnderscores)
{
    for (const auto& c : kFilterCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AlphaNumeric::makeIntoAlphaNumeric(c.text), c.kept);
    }
}

TEST(AlphaNumeric, NeverLengthensAndYieldsOnlyItsCharacters)
{
    std::string every;
    for (int c = 1; c < 128; ++c) every += static_cast<char>(c);
    every += "\u00c4\u0100\u2019\u4e2d\U0001F600\xff";
    const std::string kept = AlphaNumeric::makeIntoAlphaNumeric(every);
    EXPECT_LE(kept.size(), every.size());
    for (const char c : kept) {
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << int(c);
    }
    EXPECT_EQ(kept, "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

struct CutCase {
    std::string text;
    int count;
    std::string result;
};

const CutCase kCutCases[] = {
    {std::string(29, 'a'), 30, std::string(29, 'a')},
    {std::string(30, 'a'), 30, std::string(30, 'a')},
    {std::string(30, 'a') + "b", 30, std::string(30, 'a')},
    // Counted in UTF-16 units: an accent is one unit, an emoji two.
    {"\u00e9t\u00e9s", 2, "\u00e9t"},
    {"a\U0001F600b", 3, "a\U0001F600"},
    {"a\U0001F600b", 4, "a\U0001F600b"},
    // A cut inside a pair keeps U+FFFD for the half kept.
    {"a\U0001F600b", 2, "a\uFFFD"},
    {"abc", 0, ""},
    {"", 0, ""},
    {"abc", -1, ""},
};

TEST(Utilities, CutsToTheFirstUnitsAndToleratesShortTexts)
{
    for (const auto& c : kCutCases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.count));
        EXPECT_EQ(Utilities::substringToIndexTolerant(c.text, c.count), c.result);
    }
}

} // namespace
