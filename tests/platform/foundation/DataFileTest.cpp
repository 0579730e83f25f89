/*
 * Runs durable writes, bounded reads, leftover clean-up, folder locking and log escaping against
 * real files, links, a FIFO and a second process in temporary folders. The link tests keep a file
 * outside the folder under test and compare its text after the operation, which shows whether a
 * link was followed. Log lines are caught through a sink set by the test or its fixture, and the
 * sink is cleared before the vector it fills goes away. The lock tests fork a holder, learn over a
 * pipe that it has the folder, and only then claim the same folder from the parent.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/DataFile.h"
#include "platform/foundation/DataFolderLock.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

using testsupport::readText;

// Compares well with an exact list: a set drops the unspecified order of directory_iterator, so a
// missing or an extra name fails the test. Subfolders are not entered, and a folder that can't be
// opened throws.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// A data folder and, outside it, a file that links in the data folder point at.
class DataFolderLinkTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        // The sink captures `this`, so TearDown has to clear it while the fixture still exists; a
        // later log line would otherwise push into a destroyed vector.
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
        fs::create_directory(data());
        // Written to a different TempDir than the data folder, so only a followed link could
        // change it.
        target = outside.write("precious.txt", "precious\n");
    }
    void TearDown() override
    {
        fnd::setLogSink(nullptr);
        ManualLoopTest::TearDown();
    }
    fs::path data() const { return dir.path() / "data"; }

    TempDir dir;
    TempDir outside;
    fs::path target;
    // One entry per call of the sink, which lets a test demand exactly one report.
    std::vector<std::string> logged;
};

TEST_F(DataFolderLinkTest, SavingTheDefaultsNeverWritesThroughALinkAtTheTemporaryName)
{
    // The name the temporary file used to have, made a link to a file outside.
    fs::create_symlink(target, data() / "defaults.json.tmp");
    fnd::UserDefaults defaults;
    defaults.open(data());
    defaults.setInteger(3, "applt");
    // The setting is only in memory until synchronize writes it, so the file checks below depend
    // on this call succeeding.
    ASSERT_TRUE(defaults.synchronize());

    EXPECT_EQ(readText(target), "precious\n");
    // is_symlink looks at the entry itself, so this proves that a plain file was made under the
    // final name.
    EXPECT_FALSE(fs::is_symlink(data() / "defaults.json"));
    EXPECT_EQ(fnd::readJsonFile(data() / "defaults.json"), (nlohmann::json{{"applt", 3}}));
    // The mask keeps the nine read, write and execute bits and drops the special mode bits; what
    // is left has to be 0600, readable and writable by the owner alone.
    EXPECT_EQ(fs::status(data() / "defaults.json").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DataFolderLinkTest, DefaultsThatAreALinkAreMovedAsideAndTheTargetIsLeftAlone)
{
    // The target is valid JSON with a value of its own. Had open followed the link, the dictionary
    // would hold 7 under applt instead of being empty.
    const auto linkedTarget = outside.write("other.json", "{\"applt\": 7}\n");
    fs::create_symlink(linkedTarget, data() / "defaults.json");
    fnd::UserDefaults defaults;
    defaults.open(data());
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    // ASSERT rather than EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("symbolic link"), std::string::npos) << logged[0];
    defaults.setInteger(3, "applt");
    // Saves 3 under the same key that holds 7 in the target, so a write through the link would
    // show in the comparison that follows.
    ASSERT_TRUE(defaults.synchronize());

    EXPECT_EQ(readText(linkedTarget), "{\"applt\": 7}\n");
    EXPECT_FALSE(fs::is_symlink(data() / "defaults.json"));
    // The link itself was renamed aside, not deleted.
    int asideLinks = 0;
    // The new name of the link is not assumed: entries are recognised by being a link to the same
    // target, and exactly one may exist.
    for (const auto& entry : fs::directory_iterator(data()))
        if (entry.is_symlink() && fs::read_symlink(entry.path()) == linkedTarget) ++asideLinks;
    EXPECT_EQ(asideLinks, 1);
}

TEST_F(DataFolderLinkTest, ADurableWriteLeavesOnlyTheFileItWrote)
{
    // The result converts to true on failure, so false is success. Of the three rounds the first
    // creates the file and the other two replace it, which covers both paths.
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(fnd::writeFileDurably(data() / "notifications.json", "{}\n"));
    EXPECT_EQ(namesIn(data()), (std::set<std::string>{"notifications.json"}));
}

struct FileCase {
    // Also becomes the suffix of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    // Makes the file under test in `dir`, returns its path.
    fs::path (*make)(const TempDir& dir);
    // The link and followed_link rows build the same files and differ only here: false gives Link,
    // true gives Read.
    bool followLinks;
    fnd::FileReadOutcome outcome;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const FileCase& param, std::ostream* out) { *out << param.name; }

class ReadRegularFileTest : public ::testing::TestWithParam<FileCase> {};

// A FIFO with no writer, /dev/zero and an oversized file each come back at once, unread.
TEST_P(ReadRegularFileTest, OnlyARegularFileWithinTheLimitIsRead)
{
    TempDir dir;
    const auto file = GetParam().make(dir);
    // The limit is tied to the too_large row, which writes 1001 bytes, one more than is allowed.
    const auto read = fnd::readRegularFile(file, {.followLinks = GetParam().followLinks, .limit = 1000});
    EXPECT_EQ(read.outcome, GetParam().outcome) << read.problem();
    // The rows that end in Read both write the same text, so one comparison serves them; for other
    // outcomes the text is not looked at.
    if (read.ok()) {
        EXPECT_EQ(read.text, "{}\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRegularFileTest,
    ::testing::Values(
        FileCase{"plain", [](const TempDir& d) { return d.write("f", "{}\n"); }, false, fnd::FileReadOutcome::Read},
        FileCase{"missing", [](const TempDir& d) { return d.path() / "none"; }, false, fnd::FileReadOutcome::Missing},
        FileCase{"link",
                 [](const TempDir& d) {
                     // The inner write runs first, so the link has an existing target and the
                     // outcome can't be confused with a missing file.
                     fs::create_symlink(d.write("f", "{}\n"), d.path() / "l");
                     return d.path() / "l";
                 },
                 false, fnd::FileReadOutcome::Link},
        FileCase{"followed_link",
                 [](const TempDir& d) {
                     fs::create_symlink(d.write("f", "{}\n"), d.path() / "l");
                     return d.path() / "l";
                 },
                 true, fnd::FileReadOutcome::Read},
        FileCase{"fifo",
                 [](const TempDir& d) {
                     const auto fifo = d.path() / "fifo";
                     // Throws because an ASSERT can't be used in a function that returns a value;
                     // GoogleTest reports the exception as a failure of this case.
                     if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
                     return fifo;
                 },
                 true, fnd::FileReadOutcome::NotRegular},
        FileCase{"dev_zero", [](const TempDir&) { return fs::path("/dev/zero"); }, true, fnd::FileReadOutcome::NotRegular},
        FileCase{"folder", [](const TempDir& d) { return d.path(); }, true, fnd::FileReadOutcome::NotRegular},
        FileCase{"too_large", [](const TempDir& d) { return d.write("big", std::string(1001, ' ')); }, false,
                 fnd::FileReadOutcome::TooLarge}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST(LeftoverTemporaryFileTest, OnlyTheTemporaryFilesOfKeptFilesAreRemoved)
{
    TempDir dir;
    // These have to go: the leading dot is optional, and what follows the name is either a bare
    // .tmp or .tmp- with six characters.
    const std::vector<std::string> leftovers = {".defaults.json.tmp-Ab3xYz", "defaults.json.tmp", "vendor-id.tmp-q9W2e1",
                                                ".notifications.json.tmp-000000"};
    // Near misses that have to stay: notes.tmp-1 has one character after .tmp-, x.tmp-ABCDEFG has
    // seven, and .tmp-abcdef has six but no name in front.
    const std::vector<std::string> kept = {"defaults.json", "vendor-id", "notes.tmp-1", "defaults.json.corrupt-978307200",
                                           "x.tmp-ABCDEFG", ".tmp-abcdef"};
    for (const auto& name : leftovers) dir.write(name, "half a file");
    for (const auto& name : kept) dir.write(name, "kept");
    EXPECT_EQ(fnd::removeLeftoverTemporaryFiles(dir.path()), static_cast<int>(leftovers.size()));
    // Equality of the whole sets catches a leftover that stayed as well as a kept file that was
    // deleted.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>(kept.begin(), kept.end()));
}

TEST(LeftoverTemporaryFileTest, ALinkNamedLikeATemporaryFileIsRemovedNotFollowed)
{
    TempDir dir, outside;
    const auto target = outside.write("precious.txt", "precious\n");
    fs::create_symlink(target, dir.path() / ".defaults.json.tmp-Ab3xYz");
    // The link counts as one removed file.
    EXPECT_EQ(fnd::removeLeftoverTemporaryFiles(dir.path()), 1);
    EXPECT_EQ(readText(target), "precious\n");
}

// A second process on the same folder: it holds the folder until it is killed.
class DataFolderLockTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The guard matters: kill with -1 signals every process the caller may signal, and holder_
        // is -1 before a start, after killHolder and after a failed fork.
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
        // Drops a claim this process took, so that it doesn't carry over into the next test.
        fnd::releaseDataFolder();
        fnd::setLogSink(nullptr);
    }

    // Starts a process that claims `dir` and waits; returns once it holds the folder.
    pid_t startHolder(const fs::path& folder)
    {
        // The pipe makes the order certain: without it the parent could claim the folder before
        // the child does.
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(ready[0]);
            // An empty result means the folder was claimed, hence the negation.
            const bool claimed = !fnd::claimDataFolder(folder);
            const char byte = claimed ? 1 : 0;
            // _exit ends the child without running the exit handlers and test clean-up it
            // inherited from the parent.
            if (::write(ready[1], &byte, 1) != 1) _exit(4);
            // pause returns after a handled signal, so the loop waits again. The child must never
            // return from here, or it would go on running the parent's tests.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so if the child dies before writing, read
        // returns 0 instead of blocking and the claim counts as failed.
        char byte = 0;
        const bool claimed = ::read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
        // A child that was refused is still recorded in holder_, so TearDown ends it too.
        return claimed ? holder_ : -1;
    }

    // Needs a running holder. Waiting for the process makes sure it is gone, and its lock with it,
    // before the caller claims again.
    void killHolder()
    {
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }

    TempDir dir;

private:
    pid_t holder_ = -1;
};

TEST_F(DataFolderLockTest, ASecondCopyIsRefusedNamingTheFolderAndTheRunningCopyUntilThatCopyDies)
{
    const pid_t holder = startHolder(dir.path());
    ASSERT_GT(holder, 0);

    const auto refused = fnd::claimDataFolder(dir.path());
    // The refusal text is dereferenced next, so the test has to stop here if the claim was
    // granted.
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(dir.path().string()), std::string::npos) << *refused;
    EXPECT_NE(refused->find("process " + std::to_string(holder)), std::string::npos) << *refused;

    // Killed, not stopped cleanly: the kernel lets the lock go.
    killHolder();
    EXPECT_FALSE(fnd::claimDataFolder(dir.path()));
    // The file named the dead holder before; a granted claim replaces that with the id of this
    // process.
    EXPECT_EQ(readText(dir.path() / fnd::kDataFolderLockName), std::to_string(::getpid()) + "\n");
}

TEST_F(DataFolderLockTest, ClaimingRemovesTheTemporaryFilesOfAKilledCopy)
{
    std::vector<std::string> logged;
    fnd::setLogSink([&](const std::string& line) { logged.push_back(line); });
    dir.write(".defaults.json.tmp-Ab3xYz", "half");
    dir.write("defaults.json", "{}\n");
    EXPECT_FALSE(fnd::claimDataFolder(dir.path()));
    // The lock file made by the claim is expected beside the kept file.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"defaults.json", fnd::kDataFolderLockName}));
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(DataFolderLockTest, ALinkAtTheLockFileIsMovedAsideAndItsTargetLeftAlone)
{
    TempDir outside;
    const auto target = outside.write("precious.txt", "precious\n");
    // Swallows whatever the claim reports, as this test looks only at the files.
    fnd::setLogSink([](const std::string&) {});
    fs::create_symlink(target, dir.path() / fnd::kDataFolderLockName);
    EXPECT_FALSE(fnd::claimDataFolder(dir.path()));
    EXPECT_EQ(readText(target), "precious\n");
    EXPECT_FALSE(fs::is_symlink(dir.path() / fnd::kDataFolderLockName));
    EXPECT_TRUE(fs::is_symlink(dir.path() / (std::string(fnd::kDataFolderLockName) + ".unreadable")));
}

struct EscapeCase {
    const char* name;
    // A std::string and not a pointer, since the nul row has a zero byte in the middle: built with
    // length 3, it keeps all three bytes.
    std::string raw;
    std::string logged;
};

void PrintTo(const EscapeCase& param, std::ostream* out) { *out << param.name; }

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// Checks the escaping twice: called directly, and through log, which has to hand the sink the same
// escaped text with nothing added.
TEST_P(LogEscapeTest, BytesThatAreNotPlainTextAreWrittenAsHex)
{
    EXPECT_EQ(fnd::escapedForLog(GetParam().raw), GetParam().logged);
    std::vector<std::string> logged;
    fnd::setLogSink([&](const std::string& line) { logged.push_back(line); });
    fnd::log(GetParam().raw);
    // Cleared before the ASSERT, which may leave the function while the sink still refers to the
    // local vector.
    fnd::setLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], GetParam().logged);
}

// A tab stays as it is, while a newline becomes the four characters \x0a. In the c1_control row
// the literal is split before the b, because a hex escape takes every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogEscapeTest,
    ::testing::Values(EscapeCase{"plain", "saved /tmp/a b.json\t(2)", "saved /tmp/a b.json\t(2)"},
                      EscapeCase{"utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
                      EscapeCase{"line_ends", "one\ntwo\r", "one\\x0atwo\\x0d"},
                      EscapeCase{"terminal_codes", "\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
                      EscapeCase{"c1_control", "a\xc2\x9b" "b", "a\\xc2\\x9bb"},
                      EscapeCase{"not_utf8", "\xff\xfe", "\\xff\\xfe"},
                      EscapeCase{"cut_sequence", "\xe2\x82", "\\xe2\\x82"},
                      EscapeCase{"overlong", "\xc0\xaf", "\\xc0\\xaf"},
                      EscapeCase{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                      EscapeCase{"nul", std::string("a\0b", 3), "a\\x00b"}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

} // namespace
