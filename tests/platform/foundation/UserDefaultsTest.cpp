/*
 * Exercises a key-value store kept as defaults.json in a folder: how values convert between kinds,
 * survive a save and reopen, and what happens when the file is broken, the folder cannot be
 * written or the process dies while saving. The fixture gives each test its own temporary folder,
 * a clock that stands still and a vector holding the log lines. Values live in memory until
 * synchronize writes them, so the tests open a second store, or read the file directly, to see
 * what was saved. The kill test stays outside the fixture: it forks writers, kills them and
 * recomputes the expected contents from the step number found in the file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/DataFolderLock.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;
using nlohmann::json;

using testsupport::readText;

// A manual clock fixes the wall time (and so the name a broken file is moved to); the log is captured.
class UserDefaultsTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        // The sink captures this and appends to logged, so it must not outlive the fixture;
        // TearDown takes it off again.
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        fnd::setLogSink(nullptr);
        ManualLoopTest::TearDown();
    }
    std::filesystem::path storeFile() const { return dir.path() / "defaults.json"; }
    // Unix seconds of the manual clock's start.
    std::string asideName() const { return "defaults.json.corrupt-" + std::to_string(800000000L + 978307200L); }

    TempDir dir;
    std::vector<std::string> logged;
};

// Numbers have no way to say "missing", so they read as zero, while strings and objects come back
// empty. Opening a folder without a file is normal and logs nothing.
TEST_F(UserDefaultsTest, NeverStoredKeysGiveZeroAndNone)
{
    fnd::UserDefaults defaults;
    defaults.open(dir.path());
    EXPECT_EQ(defaults.integerForKey("settings"), 0);
    EXPECT_EQ(defaults.doubleForKey("lastPostTime"), 0.0);
    EXPECT_FALSE(defaults.stringForKey("settings"));
    EXPECT_FALSE(defaults.objectForKey("promo"));
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    EXPECT_FALSE(std::filesystem::exists(storeFile())); // reading writes nothing
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultsTest, ValuesSurviveSynchronizeAndReopen)
{
    {
        // The inner scope destroys this store before the second one opens, so everything read
        // below comes from the file and not from shared memory.
        fnd::UserDefaults defaults;
        defaults.open(dir.path());
        // Where long has 64 bits, LONG_MAX has no exact double (it would round up by one), so this
        // value survives only if integers are saved as integers.
        defaults.setInteger(LONG_MAX, "big");
        defaults.setInteger(-12, "applt");
        // The fraction is 57/64, exact in binary, so the reopened value can be compared with plain
        // equality.
        defaults.setDouble(1234567.890625, "lastPostTime");
        defaults.setObject("1^abc+def", "settings");
        defaults.setObject(json{{"apps", json::array({1, 2})}}, "promo");
        defaults.setObject("gone", "removed");
        defaults.removeObjectForKey("removed");
        defaults.setObject("gone too", "nulled");
        // Storing null over an existing value works as a removal: the key is absent after
        // reopening, not present with a null.
        defaults.setObject(nullptr, "nulled");
        ASSERT_TRUE(defaults.synchronize());
        // Set after the last synchronize and never saved. It must be missing later, which shows
        // that destroying a store does not write it.
        defaults.setInteger(99, "unsaved");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "defaults.json.tmp"));

    fnd::UserDefaults reopened;
    reopened.open(dir.path());
    EXPECT_EQ(reopened.integerForKey("big"), LONG_MAX);
    EXPECT_EQ(reopened.integerForKey("applt"), -12);
    EXPECT_EQ(reopened.doubleForKey("lastPostTime"), 1234567.890625);
    EXPECT_EQ(reopened.stringForKey("settings"), "1^abc+def");
    EXPECT_EQ(reopened.objectForKey("promo"), (json{{"apps", json::array({1, 2})}}));
    EXPECT_FALSE(reopened.objectForKey("removed"));
    EXPECT_FALSE(reopened.objectForKey("nulled"));
    EXPECT_FALSE(reopened.objectForKey("unsaved"));
    // The five are big, applt, lastPostTime, settings and promo; the removed, nulled and unsaved
    // keys leave no entry behind.
    EXPECT_EQ(reopened.dictionaryRepresentation().size(), 5u);
    EXPECT_TRUE(logged.empty());
}

// One stored value with what each of the three typed getters must return for it. An empty text
// means the value has no string form, which differs from an empty string.
struct ConversionCase {
    const char* name;
    json stored;
    long integer;
    double number;
    std::optional<std::string> text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of dumping the value.
void PrintTo(const ConversionCase& param, std::ostream* out) { *out << param.name; }

class UserDefaultsConversionTest : public UserDefaultsTest, public ::testing::WithParamInterface<ConversionCase> {};

// The value is read back from the same store without saving, so only the getters' conversions are
// under test, not the file format.
TEST_P(UserDefaultsConversionTest, ReadsEachKindAsAskedFor)
{
    const auto& param = GetParam();
    fnd::UserDefaults defaults;
    defaults.open(dir.path());
    defaults.setObject(param.stored, "key");
    EXPECT_EQ(defaults.integerForKey("key"), param.integer);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("key"), param.number);
    EXPECT_EQ(defaults.stringForKey("key"), param.text);
}

// Fractions are cut toward zero (-3.9 gives -3), and a number too large for long stops at
// LONG_MAX. Text is read as far as it looks like a number: "12abc" gives 12, " -17" gives -17
// despite the space, and "abc" gives 0. Lists and objects give zero and no text. The case names
// become test names, which may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsConversionTest,
    ::testing::Values(ConversionCase{"whole", 42, 42, 42.0, "42"},
                      ConversionCase{"fraction", 3.9, 3, 3.9, "3.9"},
                      ConversionCase{"negative_fraction", -3.9, -3, -3.9, "-3.9"},
                      ConversionCase{"whole_double", 5.0, 5, 5.0, "5"},
                      ConversionCase{"huge_double", 1e30, LONG_MAX, 1e30, "1e+30"},
                      ConversionCase{"numeric_text", " -17", -17, -17.0, " -17"},
                      ConversionCase{"fraction_text", "2.75", 2, 2.75, "2.75"},
                      ConversionCase{"leading_digits", "12abc", 12, 12.0, "12abc"},
                      ConversionCase{"overflowing_text", "99999999999999999999", LONG_MAX, 1e20, "99999999999999999999"},
                      ConversionCase{"plain_text", "abc", 0, 0.0, "abc"},
                      ConversionCase{"empty_text", "", 0, 0.0, ""},
                      ConversionCase{"boolean", true, 1, 1.0, "1"},
                      ConversionCase{"list", json::array({7}), 0, 0.0, std::nullopt},
                      ConversionCase{"object", json{{"a", 7}}, 0, 0.0, std::nullopt}),
    [](const ::testing::TestParamInfo<ConversionCase>& param) { return std::string(param.param.name); });

struct BrokenFile {
    const char* name;
    std::string text;
};

void PrintTo(const BrokenFile& param, std::ostream* out) { *out << param.name; }

class UserDefaultsCorruptTest : public UserDefaultsTest, public ::testing::WithParamInterface<BrokenFile> {};

// Covers the whole recovery: open starts empty, the damaged bytes move to another name, and the
// next save writes a fresh file in the old place.
TEST_P(UserDefaultsCorruptTest, BrokenFileIsMovedAsideLoggedOnceAndReplaced)
{
    const std::string broken = GetParam().text;
    dir.write("defaults.json", broken);

    fnd::UserDefaults defaults;
    defaults.open(dir.path());
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    EXPECT_EQ(defaults.integerForKey("settings"), 0);
    defaults.setInteger(3, "applt");
    EXPECT_TRUE(defaults.synchronize());
    // The second save must neither log again nor move the new, good file aside; the single log
    // line checked below depends on it.
    EXPECT_TRUE(defaults.synchronize());

    // With the clock at its start the name ends in 800000000 + 978307200 = 1778307200.
    const auto aside = dir.path() / asideName();
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(readText(aside), broken); // kept as it was
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(aside.string()), std::string::npos) << logged[0];
    // Bytes of the damaged file quoted in the line reach the log escaped.
    EXPECT_EQ(logged[0], fnd::escapedForLog(logged[0]));
    EXPECT_EQ(fnd::readJsonFile(storeFile()), (json{{"applt", 3}}));
}

// A file can be valid JSON and still count as broken: "list" and "text" parse, but the top level
// has to be an object. An empty file is broken too, unlike a missing one, which opens quietly.
INSTANTIATE_TEST_SUITE_P(Cases, UserDefaultsCorruptTest,
                         ::testing::Values(BrokenFile{"cut_short", "{\"settings\": \"1^"}, BrokenFile{"empty", ""},
                                           BrokenFile{"list", "[1, 2]"}, BrokenFile{"text", "\"text\""},
                                           BrokenFile{"not_utf8", "{\"a\": \"\xff\xfe\"}"},
                                           BrokenFile{"terminal_codes", "\x1b[2J\x1b]0;owned\x07\n"},
                                           BrokenFile{"raw_bytes", "\xff\xfe\x00\x01"}),
                         [](const ::testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

// The clock does not move between the two opens, so both files want the same name. The second gets
// "-2" appended rather than overwriting the first.
TEST_F(UserDefaultsTest, SecondBrokenFileInTheSameSecondKeepsTheFirstCopy)
{
    dir.write("defaults.json", "first");
    // Opening alone moves the file away. If it waited for a save, the next write to defaults.json
    // would destroy the first contents.
    fnd::UserDefaults().open(dir.path());
    dir.write("defaults.json", "second");
    fnd::UserDefaults().open(dir.path());

    EXPECT_EQ(readText(dir.path() / asideName()), "first");
    EXPECT_EQ(readText(dir.path() / (asideName() + "-2")), "second");
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(UserDefaultsTest, UnwritableFolderMakesSynchronizeFailAndLog)
{
    // A regular file stands where the folder should be. Nothing can be created beneath it, even by
    // a user whom permission bits would not stop.
    const auto blocker = dir.write("not-a-folder", "x");
    fnd::UserDefaults defaults;
    defaults.open(blocker);
    defaults.setInteger(1, "applt");
    EXPECT_FALSE(defaults.synchronize());
    // One line in total, so opening the unusable folder was silent and only the failed save was
    // logged.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("could not save"), std::string::npos) << logged[0];
    EXPECT_EQ(defaults.integerForKey("applt"), 1); // still there in memory
}

// The state a writer stores at step `step`: every value follows from the step.
void writeState(fnd::UserDefaults& defaults, long step)
{
    defaults.setInteger(step, "step");
    defaults.setInteger(LONG_MAX - step, "big");
    defaults.setDouble(static_cast<double>(step) * 1e300 / 1e6, "double");
    // More than 200000 characters make each save large enough to be caught halfway. Length and
    // letter both depend on the step: step 27 gives 200027 times 'b', so a mixture of two saves
    // would not match either state.
    defaults.setObject(std::string(200000 + static_cast<std::size_t>(step % 1000), static_cast<char>('a' + step % 26)),
                       "pad");
}

// Builds the expected contents through the same writeState, so the two cannot drift apart. The
// scratch store is never synchronized, so its folder need not exist and nothing reaches the disk.
json expectedState(long step)
{
    fnd::UserDefaults scratch;
    scratch.open("/nonexistent-folder-for-a-scratch-store");
    writeState(scratch, step);
    return scratch.dictionaryRepresentation();
}

// Each round forks a child that saves without end and kills it at a random moment. The file must
// then hold exactly one complete step, whichever that is. The folder is shared by all rounds, so
// each new writer also has to open what the killed one left.
TEST(UserDefaultsKillTest, ProcessKilledWhileSavingLeavesAWholeState)
{
    TempDir dir;
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 12; ++round) {
        // The child sends one byte through this pipe after its first save, so the parent never
        // kills it before a file from this round exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            fnd::UserDefaults defaults;
            defaults.open(dir.path());
            for (long step = 1;; ++step) {
                // The offset marks the round: step 5 of round 3 is stored as 3000005, and dividing
                // by 1000000 gives 3 again. This holds while a child makes fewer than a million
                // saves.
                writeState(defaults, step + round * 1000000L);
                // _exit ends the forked copy without running the exit handlers and test reporting
                // inherited from the parent. The different codes show up in the status printed
                // below.
                if (!defaults.synchronize()) _exit(3);
                if (step == 1) {
                    const char byte = 1;
                    if (write(ready[1], &byte, 1) != 1) _exit(4);
                    close(ready[1]);
                }
            }
        }
        // The parent must close its own copy of the write end. Otherwise read would block forever
        // if the child died before sending its byte, instead of returning 0.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and guarantees that it no longer writes when the file is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer stopped early, status " << status;
        // The writer's loop has no normal end, so any finish other than by a signal means that a
        // save or the pipe write failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;

        const json stored = fnd::readJsonFile(dir.path() / "defaults.json");
        ASSERT_TRUE(stored.contains("step"));
        // The moment of the kill is random, so the file itself tells which step to expect; the
        // other values are then checked against that step.
        const long step = stored["step"].get<long>();
        EXPECT_EQ(step / 1000000L, round);
        EXPECT_EQ(stored, expectedState(step)) << "round " << round << " step " << step;
    }
    // Nothing was ever moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    // The next start removes the temporary files the killed writers left.
    ASSERT_FALSE(fnd::claimDataFolder(dir.path()));
    fnd::releaseDataFolder();
    // Only the store and the lock file may remain, so any temporary file that survived the claim
    // fails here by name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "defaults.json" || name == fnd::kDataFolderLockName) << name;
    }
}

} // namespace
