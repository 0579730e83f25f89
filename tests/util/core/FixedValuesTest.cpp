#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/ManualLoop.h"
#include "util/EnDeV.h"
#include "util/Rezivedivevur.h"
#include "util/RezivedivevurPrivate.h"

// The scrambler's table and position counts are shared with the maker's scores service, and
// stored records depend on them. These literals hold them: a change that breaks one of these
// tests makes every stored record and every score submission unreadable.
namespace {

struct TableRow {
    char character;
    const char* codes;
};

const TableRow kTable[] = {
    {'0', "{]"},  {'1', ")3"},  {'2', "v"},   {'3', "ng"},  {'4', "cuo"}, {'5', "y"},    {'6', ">"},
    {'7', ",9"},  {'8', "|%"},  {'9', "p"},   {'a', "@08"}, {'b', "="},   {'c', "4;j"},  {'d', ":"},
    {'e', "<"},   {'f', "\"#"}, {'g', "lm"},  {'h', "26"},  {'i', "x"},   {'j', "d"},    {'k', "ar"},
    {'l', "t"},   {'m', "7"},   {'n', "\\/5"}, {'o', "q"},  {'p', "^`~"}, {'q', "+w$"},  {'r', "k"},
    {'s', "z"},   {'t', "(?*"}, {'u', "bs"},  {'v', "'h"},  {'w', "1"},   {'x', "e"},    {'y', "&f"},
    {'z', "!"},   {'|', "["},   {'+', "}i"},
};

class FixedValuesTest : public testsupport::ManualLoopTest {};

// Each character of the table scrambles only to its own codes, all of them in turn as the seed
// changes, and each code restores to its character; every other character stands for itself.
TEST_F(FixedValuesTest, EachCharacterScramblesToItsCodesAndEachCodeBack)
{
    const auto code = [](char c) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(static_cast<signed char>(c)));
        return std::string(digits);
    };
    std::string alphabet;
    int codes = 0;
    for (const auto& row : kTable) {
        SCOPED_TRACE(row.character);
        alphabet += row.character;
        std::set<std::string> expected;
        for (const char* c = row.codes; *c; ++c, ++codes) {
            expected.insert(code(*c));
            EXPECT_EQ(RezivedivevurPrivate_::_animateOut(code(*c), 0), std::string(1, row.character)) << *c;
        }
        std::set<std::string> drawn;
        for (int second = 0; second < 64; ++second) {
            clock->setWallTime(400000000.0 + second);
            drawn.insert(Rezivedivevur_::_animateIn(std::string(1, row.character), 0));
        }
        EXPECT_EQ(drawn, expected);
    }
    EXPECT_EQ(codes, 65);
    for (int value = 1; value < 128; ++value) {
        const char c = static_cast<char>(value);
        if (alphabet.find(c) != std::string::npos) continue;
        EXPECT_EQ(Rezivedivevur_::_animateIn(std::string(1, c), 0), code(c)) << value;
    }
}

TEST_F(FixedValuesTest, KnownScrambles)
{
    clock->setWallTime(400000000.0);
    EXPECT_EQ(Rezivedivevur_::_animateIn("0123456789abcdefghijklmnopqrstuvwxyz|+", RezivedivevurPrivate_::kRecordPositionCount),
              "02213416321836011107290003330530193720230420911161010991150620610371120480571060580600350380500491050471"
              "18055114113094036107122093121104120110108033051100");
    clock->setWallTime(400000001.0);
    EXPECT_EQ(Rezivedivevur_::_animateIn("0123456789ABCDEF0123456789ABCDEF|4711", Rezivedivevur_::kScorePositionCount),
              "34073622330410282402110812002720067051037103111121062057066112067037093068069070093041118103066121041044"
              "118112065117065068069070091117057041062");
    clock->setWallTime(400000002.0);
    EXPECT_EQ(EnDeV::enData("1|0|0|0|0"),
              "1^051835003703312806042234212913200212092409309911812304412111111205205812111111211203406410605905103505"
              "8057091061061058044061118093059117125051110112091099091123091123");
}

} // namespace
