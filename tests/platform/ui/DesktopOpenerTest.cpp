/*
 * Checks that a spawned program receives its arguments unchanged, and that a program that cannot
 * be started gives an empty result. The script writes each argument in brackets to the file named
 * by OUT.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "platform/ui/DesktopOpener.h"
#include "tests/support/TempDir.h"

namespace {

TEST(DesktopOpenerTest, TheURLReachesTheProgramAsOneArgumentWithoutAShell)
{
    testsupport::TempDir dir;
    const auto script = dir.write("show-args", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const auto out = dir.path() / "args.txt";
    const auto marker = dir.path() / "marker";
    setenv("OUT", out.c_str(), 1);

    // A shell would split this at the space and run the substitution, which creates the marker
    // file.
    const std::string url = "https://example.com/a b?x=1&y=$(touch " + marker.string() + ");rm -rf ~ `id`";
    const auto pid = ui::spawnProgram({script.string(), url});
    ASSERT_TRUE(pid);
    int status = 0;
    // Waiting also makes sure that the script has finished writing before its output is read.
    ASSERT_EQ(waitpid(*pid, &status, 0), *pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    unsetenv("OUT");
}

TEST(DesktopOpenerTest, AMissingProgramIsReportedNotThrown)
{
    EXPECT_FALSE(ui::spawnProgram({"tavro-no-such-program-anywhere", "https://example.com"}));
    EXPECT_FALSE(ui::spawnProgram({}));
}

} // namespace
