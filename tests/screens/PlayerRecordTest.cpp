/*
 * Checks how the player record is written as text, read back, sealed into the user defaults under
 * "settings" and updated after a game. The tests put a sealed text into the defaults, load a menu
 * controller from it, and compare both the controller's values and the text stored afterwards.
 * Reopening the defaults separates what reached the file from what was only in memory. The sealed
 * form depends on the clock's second, so comparing sealed texts works only while the clock stands
 * still.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameResult.h"
#include "platform/foundation/UserDefaults.h"
#include "screens/PlayerRecord.h"
#include "screens/RootViewController.h"
#include "tests/support/ShellTest.h"
#include "util/EnDeV.h"

namespace {

using namespace screens;

class PlayerRecordTest : public testsupport::ShellTest {
protected:
    static fnd::UserDefaults& defaults() { return fnd::UserDefaults::standard(); }

    // A missing key gives nullopt. A stored value is unsealed first, so the tests can compare
    // plain record text whatever second it was sealed in.
    static std::optional<std::string> storedText()
    {
        const auto stored = defaults().stringForKey("settings");
        if (!stored) return std::nullopt;
        return EnDeV::deData(*stored);
    }

    // Stores a sealed record text as an earlier run would have, written to the file.
    static void storeText(const std::string& text)
    {
        defaults().setObject(EnDeV::enData(text), "settings");
        defaults().synchronize();
    }

    // A menu controller that has loaded the record, as at launch.
    static std::shared_ptr<RootViewController> loadMenu()
    {
        auto menu = std::make_shared<RootViewController>();
        // The returned view is not used; the call is there to make the controller load, and the
        // record with it.
        menu->view();
        return menu;
    }
};

TEST_F(PlayerRecordTest, RecordTextJoinsTheFiveFieldsInOrder)
{
    EXPECT_EQ(PlayerRecord{}.text(), "1|0|0|0|0");
    EXPECT_EQ((PlayerRecord{true, 900, 17, 611, 5}).text(), "1|900|17|611|5");
    // The lowest 32-bit value is written as a subtraction because the literal 2147483648 does not
    // fit a 32-bit int.
    EXPECT_EQ((PlayerRecord{false, -3, 0, 2147483647, -2147483647 - 1}).text(), "0|-3|0|2147483647|-2147483648");
}

TEST_F(PlayerRecordTest, RecordTextIsReadPieceByPiece)
{
    struct Case {
        const char* text;
        std::optional<PlayerRecord> record;
    };
    // The text must split into exactly five pieces, but a piece itself is never a reason to
    // refuse. Numbers are read from their leading part: "12abc" gives 12, "abc" and an empty piece
    // give 0, and " 7" gives 7. Values beyond 32 bits stop at the nearest limit, so 99999999999
    // becomes 2147483647.
    const Case cases[] = {
        {"1|900|17|611|5", PlayerRecord{true, 900, 17, 611, 5}},
        {"0|1|2|3|4", PlayerRecord{false, 1, 2, 3, 4}},
        {"|1|2|3|4", PlayerRecord{false, 1, 2, 3, 4}},    // empty first piece: sound off
        {"yes|1|2|3|4", PlayerRecord{false, 1, 2, 3, 4}}, // anything but "1": sound off
        {"11|1|2|3|4", PlayerRecord{false, 1, 2, 3, 4}},
        {"1|12abc|abc|-3| 7", PlayerRecord{true, 12, 0, -3, 7}},
        {"1||+5|99999999999|-99999999999", PlayerRecord{true, 0, 5, 2147483647, -2147483647 - 1}},
        {"1|5|5|5", std::nullopt},
        {"1|5|5|5|5|5", std::nullopt},
        {"", std::nullopt},
        {"1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerRecord::fromText(c.text), c.record) << '"' << c.text << '"';
}

TEST_F(PlayerRecordTest, FirstRunStoresTheDefaultsAtOnce)
{
    auto menu = loadMenu();
    EXPECT_EQ(menu->playerRecord(), PlayerRecord{});
    EXPECT_EQ(storedText(), "1|0|0|0|0");
    reopenDefaults(); // written to the file, not only in memory
    EXPECT_EQ(storedText(), "1|0|0|0|0");
    EXPECT_EQ(defaults().stringForKey("settings"), EnDeV::enData("1|0|0|0|0")); // the same second seals alike
}

TEST_F(PlayerRecordTest, AValidRecordIsReadBackAndNotRewritten)
{
    storeText("0|900|17|611|5");
    const auto sealed = defaults().stringForKey("settings");
    backend->clock().advance(5.0); // a rewrite would seal differently now

    auto menu = loadMenu();
    EXPECT_FALSE(menu->soundOn());
    EXPECT_EQ(menu->bestScore(), 900);
    EXPECT_EQ(menu->totalPlayCount(), 17);
    EXPECT_EQ(menu->numMatched(), 611);
    EXPECT_EQ(menu->maxCombo(), 5);
    // Compares the sealed form, because the unsealed text would be the same whether or not the
    // record had been written again.
    EXPECT_EQ(defaults().stringForKey("settings"), sealed);
}

TEST_F(PlayerRecordTest, AnUnusableRecordGivesTheDefaultsWhichReplaceIt)
{
    const std::string good = EnDeV::enData("1|900|17|611|5");
    std::string editedBody = good;
    // Choosing between two digits guarantees a real change: a final '5' becomes '6', and any other
    // character becomes '5'.
    editedBody[editedBody.size() - 1] = editedBody.back() == '5' ? '6' : '5'; // a field edited by hand
    struct Case {
        const char* what;
        nlohmann::json stored;
    };
    // Every entry spoils a different thing: the body against its checksum, the number of pieces,
    // the leading version character, the body's length, the envelope, or the stored type, which is
    // a number and not a string.
    const Case cases[] = {
        {"checksum mismatch", editedBody},
        {"four pieces", EnDeV::enData("1|5|5|5")},
        {"six pieces", EnDeV::enData("1|5|5|5|5|5")},
        {"other version", "2" + good.substr(1)},
        {"body too short for its positions", "1^12"},
        {"no envelope at all", "1|900|17|611|5"},
        {"a number", 42},
    };
    for (const auto& c : cases) {
        // Overwrites the default record that the previous pass left behind, so each case starts
        // from its own unusable value.
        defaults().setObject(c.stored, "settings");
        auto menu = loadMenu();
        EXPECT_EQ(menu->playerRecord(), PlayerRecord{}) << c.what;
        EXPECT_EQ(storedText(), "1|0|0|0|0") << c.what;
    }
}

TEST_F(PlayerRecordTest, OddPiecesAreReadNotRejected)
{
    // The bar at the end still opens a fifth piece; it is empty and reads as 0, so the record has
    // the right number of pieces.
    storeText("0|12abc|abc|-3|");
    auto menu = loadMenu();
    EXPECT_EQ(menu->playerRecord(), (PlayerRecord{false, 12, 0, -3, 0}));
}

TEST_F(PlayerRecordTest, SaveWritesTheFileAtOnceAndOnlyWhenAsked)
{
    auto menu = loadMenu();
    menu->setBestScore(1520);
    menu->setTotalPlayCount(37);
    menu->setNumMatched(884);
    menu->setMaxCombo(12);
    EXPECT_EQ(storedText(), "1|0|0|0|0"); // the setters store nothing
    menu->saveApplicationSettings();
    reopenDefaults(); // as after a kill right after the save
    EXPECT_EQ(storedText(), "1|1520|37|884|12");
}

TEST_F(PlayerRecordTest, AFinishedGameKeepsTheHigherScoreAndRunAddsItsMatchesCountsItAndIsStored)
{
    struct Case {
        const char* before;
        game::GameResult result;
        const char* after;
        // Listed separately because the text after the game no longer holds the old best once it
        // has been beaten.
        std::int32_t previousBest;
    };
    // In the second case 1200 beats 900, the count goes from 17 to 18, the matches become 611 + 30
    // = 641, and the run stays 5 because 4 is shorter. The leading sound flag passes through
    // unchanged.
    const Case cases[] = {
        {"1|0|0|0|0", {500, 2, 9}, "1|500|1|9|2", 0},        // a first score
        {"0|900|17|611|5", {1200, 4, 30}, "0|1200|18|641|5", 900},
        {"1|900|17|611|5", {900, 6, 0}, "1|900|18|611|6", 900}, // equal is no higher
        {"1|900|17|611|5", {10, 0, 1}, "1|900|18|612|5", 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        storeText(c.before);
        auto menu = loadMenu();
        const auto update = menu->recordFinishedGame(c.result);
        reopenDefaults(); // stored before it answers
        EXPECT_EQ(storedText(), c.after);
        // The expected text also supplies the expected numbers of the returned update, so the
        // answer and the stored record cannot drift apart unnoticed.
        const auto record = PlayerRecord::fromText(c.after);
        EXPECT_EQ(update.previousBest, c.previousBest);
        EXPECT_EQ(update.bestScore, record->bestScore);
        EXPECT_EQ(update.gamesFinished, record->totalPlayCount);
    }
}

} // namespace
