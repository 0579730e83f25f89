/*
 * Checks that a text wrapped by enData comes back unchanged from deData, and that a malformed or
 * altered envelope does not yield a different text. An envelope is a version, a "^" and a run of
 * digits: twenty two-digit positions, then three-digit codes for the MD5 sum, a "+" and the plain
 * text. The wall clock seeds the scrambling, so the fixture pins it and the tests advance it to
 * get other envelopes. envelopeOfInner scrambles an inner text directly, which lets a test pair a
 * record with a wrong version or checksum.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "tests/support/ManualLoop.h"
#include "util/CheckSum.h"
#include "util/EnDeV.h"
#include "util/RezivedivevurPrivate.h"

namespace {

class EnDeVTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        clock->setWallTime(450000000.0);
    }

    // An envelope around an inner text of our own making.
    static std::string envelopeOfInner(const std::string& inner, const std::string& version = "1")
    {
        return version + "^" + RezivedivevurPrivate_::_animateIn(inner);
    }
};

TEST_F(EnDeVTest, DecodesWhatItEncodesForEveryLength)
{
    // The "+" is left out because it separates the checksum from the plain text; a text containing
    // one does not decode.
    const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyz|";
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // The checksum and its "+" take 33 characters and the scrambler accepts at most 100, so 67 is
    // the longest plain text that fits.
    for (std::size_t length = 0; length <= 67; ++length) {
        for (int trial = 0; trial < 5; ++trial) {
            clock->advance(1.0);
            std::string plain;
            for (std::size_t i = 0; i < length; ++i) plain += alphabet[pick(rng)];
            const std::string envelope = EnDeV::enData(plain);
            // The empty text already gives 2 + 40 + 99 = 141 characters, and each further
            // character adds one three-digit code.
            ASSERT_EQ(envelope.size(), 2 + 2 * 20 + 3 * (33 + length));
            ASSERT_EQ(EnDeV::deData(envelope), plain);
        }
    }
}

TEST_F(EnDeVTest, EnvelopesDifferBetweenSecondsAndAgreeWithinOne)
{
    const std::string record = "1|1520|37|884|12";
    const std::string first = EnDeV::enData(record);
    // The seed is the whole second, so 0.5 s later the envelope is still identical; the next
    // advance reaches 1.5 s and a new seed.
    clock->advance(0.5);
    EXPECT_EQ(EnDeV::enData(record), first);
    clock->advance(1.0);
    const std::string later = EnDeV::enData(record);
    EXPECT_NE(later, first);
    EXPECT_EQ(EnDeV::deData(first), record);
    EXPECT_EQ(EnDeV::deData(later), record);
}

TEST_F(EnDeVTest, VersionPieceIsReadAsAnInteger)
{
    const std::string record = "0|0|0|0|0";
    const std::string inner = CheckSum::md5sum(record) + "+" + record;
    struct Case {
        const char* version;
        bool accepted;
    };
    // Leading blanks, a plus sign, zeros and trailing letters do not matter as long as the number
    // read is 1; a piece with no leading number is refused.
    const Case cases[] = {{"1", true}, {"01", true},  {" 1", true}, {"+1", true}, {"1abc", true},
                          {"2", false}, {"0", false}, {"", false},  {"-1", false}, {"x1", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(EnDeV::deData(envelopeOfInner(inner, c.version)).has_value(), c.accepted) << '"' << c.version << '"';
    }
}

TEST_F(EnDeVTest, RejectsWhatIsNoEnvelope)
{
    const std::string envelope = EnDeV::enData("1|0|0|0|0");
    const std::string body = envelope.substr(2);
    EXPECT_EQ(EnDeV::deData(std::nullopt), std::nullopt);
    EXPECT_EQ(EnDeV::deData(body), std::nullopt);                    // no "^"
    EXPECT_EQ(EnDeV::deData("1^^" + body), std::nullopt);            // two
    EXPECT_EQ(EnDeV::deData(envelope + "^"), std::nullopt);
    EXPECT_EQ(EnDeV::deData("1^" + body + "x01"), std::nullopt);      // a group without a number
    EXPECT_EQ(EnDeV::deData("1^\xff" + body), std::nullopt);         // not UTF-8
    EXPECT_EQ(EnDeV::deData(envelope + "1"), "1|0|0|0|0");            // a partial group is ignored
}

TEST_F(EnDeVTest, ChecksumMustMatchExactly)
{
    const std::string record = "1|250|3|40|2";
    std::string upper = CheckSum::md5sum(record);
    // Capital letters are neither in the scrambler's table nor among its codes, so they survive
    // the round trip and the refusal comes from comparing the checksums.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(EnDeV::deData(envelopeOfInner(upper + "+" + record)), std::nullopt);
    EXPECT_EQ(EnDeV::deData(envelopeOfInner(CheckSum::md5sum("1|250|3|40|3") + "+" + record)), std::nullopt);
    EXPECT_EQ(EnDeV::deData(envelopeOfInner(CheckSum::md5sum(record) + "+" + record)), record);
}

// The inner text then holds two "+" signs. enData raises no error for such a text, so a caller
// must keep "+" out of its records.
TEST_F(EnDeVTest, APlusInThePlainTextNeverDecodes)
{
    const std::string envelope = EnDeV::enData("1|2+3|4|5");
    EXPECT_EQ(EnDeV::deData(envelope), std::nullopt);
}

TEST_F(EnDeVTest, AChangedGroupNeverDecodesToAnotherText)
{
    const std::string record = "1|98765|432|10|9";
    const std::string envelope = EnDeV::enData(record);
    int rejected = 0;
    for (std::size_t at = 2; at + 2 < envelope.size(); at += 1) {
        for (const char digit : std::string("0123456789")) {
            if (envelope[at] == digit) continue;
            std::string changed = envelope;
            changed[at] = digit;
            const auto decoded = EnDeV::deData(changed);
            // A changed digit can still give the right record, because some characters have
            // several codes: 041 and 051 both restore to "1". Otherwise the checksum has to catch
            // the change.
            ASSERT_TRUE(!decoded || *decoded == record) << changed;
            rejected += !decoded;
        }
    }
    // Without this the test would also pass if each change happened to decode to the record.
    EXPECT_GT(rejected, 0);
}

// Twenty positions need 40 digits, so a body of 39 throws, whereas other malformed envelopes give
// nullopt.
TEST_F(EnDeVTest, ABodyShorterThanItsPositionsThrows)
{
    EXPECT_THROW(EnDeV::deData("1^"), RezivedivevurPrivate_::RangeError);
    EXPECT_THROW(EnDeV::deData("1^" + std::string(39, '0')), RezivedivevurPrivate_::RangeError);
    // Long enough for the positions, but they index nothing.
    EXPECT_EQ(EnDeV::deData("1^" + std::string(40, '0')), std::nullopt);
}

} // namespace
