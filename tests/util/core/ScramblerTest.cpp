#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "tests/support/ManualLoop.h"
#include "util/Rezivedivevur.h"
#include "util/RezivedivevurPrivate.h"

namespace {

using RezivedivevurPrivate_::_animateOut;
using Rezivedivevur_::_animateIn;

const std::string kTableCharacters = "0123456789abcdefghijklmnopqrstuvwxyz|+";

class ScramblerTest : public testsupport::ManualLoopTest {
protected:
    // Puts the wall clock at `seconds` since the reference date.
    void setWallTime(double seconds) { clock->setWallTime(seconds); }

    static std::string randomTableText(std::mt19937& rng, std::size_t length)
    {
        std::uniform_int_distribution<std::size_t> pick(0, kTableCharacters.size() - 1);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += kTableCharacters[pick(rng)];
        return text;
    }

    static std::vector<int> positionsOf(const std::string& scrambled, int count)
    {
        std::vector<int> positions;
        for (int k = 0; k < count; ++k) positions.push_back(std::stoi(scrambled.substr(2 * k, 2)));
        return positions;
    }
};

TEST_F(ScramblerTest, RestoresEveryLengthForEveryEvenCount)
{
    std::mt19937 rng(7);
    for (int count = 0; count <= 100; count += 2) {
        for (int length = count; length <= 100; ++length) {
            setWallTime(500000000.0 + count * 1000 + length);
            const std::string text = randomTableText(rng, static_cast<std::size_t>(length));
            const std::string scrambled = _animateIn(text, count);
            ASSERT_EQ(scrambled.size(), static_cast<std::size_t>(2 * count + 3 * length));
            ASSERT_TRUE(std::all_of(scrambled.begin(), scrambled.end(), [](char c) { return c >= '0' && c <= '9'; }));
            ASSERT_EQ(_animateOut(scrambled, count), text) << "count " << count << ", length " << length;
        }
    }
}

TEST_F(ScramblerTest, DrawsDistinctPositionsAndEveryOneWhenTheTextIsAsLongAsTheCount)
{
    for (int second = 0; second < 50; ++second) {
        setWallTime(600000000.0 + second);
        const std::string scrambled = _animateIn("0123456789abcdefghij", 20);
        std::vector<int> positions = positionsOf(scrambled, 20);
        std::sort(positions.begin(), positions.end());
        std::vector<int> every(20);
        for (int i = 0; i < 20; ++i) every[i] = i;
        ASSERT_EQ(positions, every);
    }
    setWallTime(600000100.0);
    const std::string scrambled = _animateIn(std::string(60, 'a'), 30);
    const std::vector<int> positions = positionsOf(scrambled, 30);
    EXPECT_EQ(std::set<int>(positions.begin(), positions.end()).size(), 30u);
}

TEST_F(ScramblerTest, ZeroPositionsGiveTheCodesAlone)
{
    setWallTime(600000000.0);
    const std::string scrambled = _animateIn("w2|z", 0);
    // w, 2, | and z have one code each: "1", "v", "[", "!"; the "1" (49) keeps its leading 0.
    EXPECT_EQ(scrambled, "049118091033");
    EXPECT_EQ(_animateOut(scrambled, 0), "w2|z");
}

TEST_F(ScramblerTest, SameSecondGivesTheSameStringAndAnotherSecondAnother)
{
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz|+";
    setWallTime(700000000.1);
    const std::string first = _animateIn(text, 20);
    setWallTime(700000000.9);
    EXPECT_EQ(_animateIn(text, 20), first);
    setWallTime(700000001.0);
    const std::string next = _animateIn(text, 20);
    EXPECT_NE(next, first);
    EXPECT_EQ(_animateOut(first, 20), _animateOut(next, 20));
}

TEST_F(ScramblerTest, BothDirectionsSeedTheGeneratorWithWholeSeconds)
{
    ::srandom(400000000u);
    const long expected = ::random();

    setWallTime(400000000.7);
    _animateOut("", 0);
    EXPECT_EQ(::random(), expected);

    // "w" has a single code: the scramble draws nothing, so the next draw follows the seed.
    _animateIn("w", 0);
    EXPECT_EQ(::random(), expected);
}

TEST_F(ScramblerTest, CharactersOutsideTheTablePassUnchangedUnlessTheyAreCodes)
{
    setWallTime(600000000.0);
    EXPECT_EQ(_animateIn("AZ-._", 0), "065090045046095");
    EXPECT_EQ(_animateOut(_animateIn("ABCDEF-x", 0), 0), "ABCDEF-x");
    // "{" (123) is a code of "0", so it comes back as "0".
    EXPECT_EQ(_animateOut(_animateIn("{", 0), 0), "0");
}

TEST_F(ScramblerTest, RestoringToleratesOddDigitsAndReducesLargeCodes)
{
    EXPECT_EQ(_animateOut("0491", 0), "w");
    EXPECT_EQ(_animateOut("04912", 0), "w");
    // 195 and 169 are no codes; as bytes they are the UTF-8 form of "é".
    EXPECT_EQ(_animateOut("195169", 0), "\u00e9");
    // 305 has the low byte 49, the code of "w".
    EXPECT_EQ(_animateOut("305", 0), "w");
}

TEST_F(ScramblerTest, RestoringRejectsWhatIsNoScrambledText)
{
    const std::string broken[] = {
        "x01",          // a group without a number gives the byte 0xFF: never UTF-8
        "200",          // a lone byte 0xC8 is not UTF-8
        "-01",          // -1 is the byte 0xFF
        "\xff\xfe",     // not UTF-8
    };
    for (const auto& text : broken) EXPECT_EQ(_animateOut(text, 0), std::nullopt) << text;

    // Positions that are no index into the restored bytes.
    const std::string badPositions[] = {
        "0002049049",   // position 2 of two bytes
        "ab01049049",   // no number
        "-101049049",   // negative
        " 001049049",   // " 0" reads as 0, "01" as 1: valid after all
    };
    EXPECT_EQ(_animateOut(badPositions[0], 2), std::nullopt);
    EXPECT_EQ(_animateOut(badPositions[1], 2), std::nullopt);
    EXPECT_EQ(_animateOut(badPositions[2], 2), std::nullopt);
    EXPECT_EQ(_animateOut(badPositions[3], 2), "ww");
}

TEST_F(ScramblerTest, AStringShorterThanItsPositionsThrows)
{
    EXPECT_THROW(_animateOut("0102", 4), RezivedivevurPrivate_::RangeError);
    EXPECT_THROW(_animateOut("", 2), RezivedivevurPrivate_::RangeError);
    // Exactly 2n characters: no codes, and positions cannot index an empty buffer.
    EXPECT_EQ(_animateOut("0001", 2), std::nullopt);
}

TEST_F(ScramblerTest, RefusesTextsItCannotScramble)
{
    EXPECT_THROW(_animateIn("abc", 4), std::invalid_argument);             // shorter than the count
    EXPECT_THROW(_animateIn("abcdef", 3), std::invalid_argument);          // odd count
    EXPECT_THROW(_animateIn("abcdef", -2), std::invalid_argument);
    EXPECT_THROW(_animateIn(std::string(101, 'a'), 0), std::invalid_argument);
    EXPECT_THROW(_animateIn("caf\u00e9", 0), std::invalid_argument);       // beyond ASCII
    EXPECT_THROW(_animateOut("0102", 1), std::invalid_argument);
}

} // namespace
