/*
 * Checks the static functions of OnlineScores that build web addresses, reduce a device name to a
 * user value, scramble a score and judge the service's reply. Each test sets up what the functions
 * read, the web.host setting or the named device, and then compares the result. A submission
 * address depends on the plain text, and that needs a device identifier, so a device without one
 * yields no address.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Settings.h"
#include "screens/OnlineScores.h"
#include "tests/screens/ScoresTestSupport.h"
#include "util/Rezivedivevur.h"

namespace {

using namespace screens;
using scorestest::ScoresScreenTest;

class OnlineScoresTest : public ScoresScreenTest {};

// True for an empty text as well, so the length of the value has to be checked separately.
bool digitsOnly(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(OnlineScoresTest, TheTopListAddressIsWrittenOutLiterally)
{
    fnd::Settings::shared().set("web.host", "scores.example.net:8080");
    EXPECT_EQ(OnlineScores::topListAddress(1234),
              "http://scores.example.net:8080/apps/OnlineScores/OnlineScores.aspx"
              "?app=Tavrel&action=top&count=50&uscore=1234#top");
    EXPECT_EQ(OnlineScores::topListAddress(0),
              "http://scores.example.net:8080/apps/OnlineScores/OnlineScores.aspx"
              "?app=Tavrel&action=top&count=50&uscore=0#top");
}

TEST_F(OnlineScoresTest, OnlyAHostNameOrAddressWithAPortIsTakenFromTheSetting)
{
    struct Case {
        const char* setting;
        bool taken;
    };
    const Case cases[] = {
        {"127.0.0.1:49152", true}, {"scores.example.net", true}, {"[::1]:8080", true}, {"", false},
        {"evil.example/other/path?x=", false}, {"user@evil.example", false}, {"host#frag", false},
        {"host:port", false}, {"host name", false}, {"http://host", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        fnd::Settings::shared().set("web.host", c.setting);
        const std::string expected = std::string("http://") + (c.taken ? c.setting : "") + OnlineScores::kPath;
        EXPECT_EQ(OnlineScores::serviceAddress(), expected);
    }
    EXPECT_TRUE(loggedLine("The setting web.host is refused (only a host and an optional port are read): it holds a user name"));
}

TEST_F(OnlineScoresTest, TheUserValueKeepsLettersDigitsAndUnderscoresUpToThirty)
{
    struct Case {
        const char* name;
        const char* user;
    };
    // A space becomes an underscore and other symbols vanish, including the curly apostrophe,
    // which takes several bytes in UTF-8. The last name is cut after 26 letters and 4 digits,
    // which makes 30.
    const Case cases[] = {
        {"My iPhone 5", "My_iPhone_5"},
        {"Kim\u2019s iPad", "Kims_iPad"},
        {"!?#&=/%+.", ""},
        {"evil/../x?action=top#frag&user=me", "evilxactiontopfraguserme"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnlineScores::scoreUserValue(c.name), c.user);
    }
}

TEST_F(OnlineScoresTest, TheDataValueIsThePrefixAndTheScrambledIdentifierAndScore)
{
    const auto plain = OnlineScores::scorePlainText(4321);
    // Stops the test here if there is no value, because the next line dereferences it.
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, "0F1E2D3C4B5A69788796A5B4C3D2E1F0|4321");

    const auto dataValue = OnlineScores::scoreDataValue(*plain);
    ASSERT_TRUE(dataValue);
    EXPECT_TRUE(digitsOnly(*dataValue));
    EXPECT_EQ(dataValue->substr(0, 4), OnlineScores::kScoreDataPrefix);
    // The plain text has 37 characters (32 of identifier, the bar and 4 digits), so the value has
    // 4 + 32 + 111 = 147 digits.
    EXPECT_EQ(dataValue->size(), 4 + 2 * 16 + 3 * plain->size());
    // Scrambled with the score's position count: the scrambler, seeded with the wall clock's
    // second (the same here), gives the same digits again.
    EXPECT_EQ(dataValue->substr(4), Rezivedivevur_::_animateIn(*plain, Rezivedivevur_::kScorePositionCount));

    EXPECT_EQ(OnlineScores::scoreDataValue("short"), std::nullopt); // fewer characters than positions
    // Two bytes outside ASCII, a UTF-8 letter, are enough for the text to be refused.
    EXPECT_EQ(OnlineScores::scoreDataValue("0F1E2D3C4B5A6978\xC3\xA9|12"), std::nullopt);
}

TEST_F(OnlineScoresTest, NoIdentifierGivesNoSubmission)
{
    useNamedDevice("tall", "Test Phone", std::nullopt);
    EXPECT_EQ(OnlineScores::scorePlainText(10), std::nullopt);
    EXPECT_EQ(OnlineScores::submissionAddress(10), std::nullopt);
}

TEST_F(OnlineScoresTest, ARefusalIsExactlyErrorOnceTrimmedAndABlankBodyIsNoReply)
{
    struct Case {
        const char* body;
        bool accepts;
    };
    // Trimming touches the surrounding white space only; case and length must match exactly. The
    // body alone is judged, so an HTML error page counts as accepted.
    const Case cases[] = {
        {"OK", true},          {"ERROR!!!", false},         {"ERROR!!!\r\n", false}, {"  \tERROR!!!\n\n", false},
        {"", false},           {" \r\n\t", false},          {"error!!!", true},      {"ERROR!!", true},
        {"ERROR!!!!", true},   {"ERROR!!! later", true},    {"<html>500 Internal Server Error</html>", true},
        {"\xff\xfe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(OnlineScores::isAcceptingReply(c.body), c.accepts);
    }
}

} // namespace
