/*
 * Checks how the readers of the data folder treat a path that is not an ordinary readable file: a
 * symbolic link, a FIFO, or a file without read permission. The link and FIFO tests run once per
 * table entry, where the entry's load function meets an object planted under its file name
 * beforehand; the tests then look at the disk and, for the link, at the captured log. The
 * permission test works in a forked child, because root is not stopped by mode bits, and the child
 * reports through its exit status.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/ui/DataFolderFile.h"
#include "platform/ui/DeviceToken.h"
#include "platform/ui/LocalNotificationSchedule.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readText;

// One kept file of the data folder and the code that reads it at start.
struct KeptFileCase {
    // Becomes the suffix of the test's name, where gtest takes only letters, digits and
    // underscores; hence "device_token" beside the file name "device-token".
    const char* name;
    const char* fileName;
    // Carries its own expectations about what the reader returns, so the shared tests need to
    // check only the disk and the log.
    std::function<void(const fs::path& dataDir)> load;
};

void PrintTo(const KeptFileCase& param, std::ostream* out) { *out << param.name; }

class KeptFileTest : public ::testing::TestWithParam<KeptFileCase> {
protected:
    // The sink captures this, so TearDown must remove it before the fixture is destroyed.
    void SetUp() override { fnd::setLogSink([this](const std::string& line) { logged.push_back(line); }); }
    void TearDown() override { fnd::setLogSink(nullptr); }
    fs::path kept() const { return data.path() / GetParam().fileName; }

    testsupport::TempDir data;
    testsupport::TempDir outside;
    std::vector<std::string> logged;
};

TEST_P(KeptFileTest, ALinkInItsPlaceIsMovedAsideAndItsTargetLeftAlone)
{
    const auto target = outside.write("precious.txt", "precious\n");
    // Set explicitly so that the umask has no say; a mode change made through the link would then
    // show up below.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    fs::create_symlink(target, kept());
    GetParam().load(data.path());

    EXPECT_EQ(readText(target), "precious\n");
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(fs::is_symlink(kept().string() + ".unreadable"));
    // The name need not be free: a loader may have put a new regular file there.
    EXPECT_FALSE(fs::is_symlink(kept()));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("symbolic link"), std::string::npos) << logged[0];
}

TEST_P(KeptFileTest, AFifoInItsPlaceIsMovedAsideWithoutBlocking)
{
    // Nothing opens the writing end, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo(kept().c_str(), 0600), 0);
    GetParam().load(data.path());
    EXPECT_FALSE(fs::is_fifo(kept()));
    EXPECT_TRUE(fs::is_fifo(kept().string() + ".unreadable"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptFileTest,
    ::testing::Values(
        KeptFileCase{"device_token", "device-token", [](const fs::path& dir) { EXPECT_TRUE(ui::keptDeviceToken(dir)); }},
        KeptFileCase{"vendor_id", "vendor-id",
                     [](const fs::path& dir) {
                         // The check accepts any text, so "new" can come only from the maker, not
                         // from the link's target.
                         EXPECT_EQ(ui::keptValue(
                                       dir / "vendor-id", [](std::string_view) { return true; }, [] { return std::string("new"); }),
                                   "new");
                     }},
        KeptFileCase{"notifications", "notifications.json",
                     [](const fs::path& dir) {
                         ui::LocalNotificationSchedule schedule(dir / "notifications.json");
                         EXPECT_TRUE(schedule.pending().empty());
                     }},
        KeptFileCase{"read_whole_file", "push-installation.json",
                     [](const fs::path& dir) { EXPECT_FALSE(ui::readWholeFile(dir / "push-installation.json")); }}),
    [](const ::testing::TestParamInfo<KeptFileCase>& param) { return std::string(param.param.name); });

// A file without read permission, as a user other than root sees it: read in a child process
// that runs as "nobody" when the tests run as root.
TEST(UnreadableKeptFileTest, IsIgnoredWithOneLogLineHoweverOftenItIsRead)
{
    testsupport::TempDir data;
    const auto file = data.write("social-session.json", "{\"accessToken\": \"secret\"}");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    ASSERT_EQ(::chmod(data.path().c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, since a process that has given up root may no longer change
        // it.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(100);
        int lines = 0;
        fnd::setLogSink([&](const std::string& line) {
            if (line.find(file.string()) != std::string::npos && line.find("secret") == std::string::npos) ++lines;
        });
        bool read = false;
        for (int i = 0; i < 3; ++i) read = read || ui::readWholeFile(file).has_value();
        // _exit skips the destructors and exit handlers the child shares with its parent.
        _exit(read ? 50 : lines);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(WEXITSTATUS(status), 1); // read never, logged once
    EXPECT_TRUE(fs::exists(file));     // left where it is
}

} // namespace
