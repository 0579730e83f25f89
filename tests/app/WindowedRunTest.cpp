/*
 * Runs the built program as a child process and checks its exit code, its output and the PNG files
 * it writes. Without a display it can open, a plain start must end with one line of error, while
 * --screenshot and --drive must still draw. Each child gets its display variables through env and
 * keeps its data in a temporary folder of the test, so the desktop the tests run on has no
 * influence. The last test needs no child: it calls the command line parser and the help text
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace {

using app::parseCommandLine;

// The program with the arguments, no display and the data in `dir`.
testsupport::ProgramResult runWithoutDisplay(const testsupport::TempDir& dir, std::vector<std::string> arguments,
                                             const std::string& input = "")
{
    // env -u removes the variables for the child only. SDL_VIDEODRIVER goes as well, because SDL
    // would otherwise take the driver named there.
    std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                        TAVRO_LITE_BINARY, "--data-dir", (dir.path() / "data").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testsupport::runProgram(command, input);
}

// Width and height from a PNG file's header, or 0 x 0.
std::pair<int, int> pngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // 24 bytes are enough: the signature takes 8, the length and type of the first chunk 8 more,
    // then follow width at 16 and height at 20, four bytes each.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing or short file leaves the stream failed, and the 0 x 0 returned then matches no
    // size a test expects.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers have their high byte first: 00 00 02 80 gives 2 << 8 | 128 = 640. The array is
    // unsigned, so a byte such as 80 does not turn negative when widened.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {word(16), word(20)};
}

TEST(WindowedRunTest, WithoutADisplayItSaysSoInOneLineAndNamesTheHeadlessWays)
{
    testsupport::TempDir dir;
    const auto result = runWithoutDisplay(dir, {});
    EXPECT_EQ(result.exitCode, 1);
    // One newline means exactly one line that is also ended.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--screenshot"), std::string::npos);
    EXPECT_NE(result.err.find("--drive"), std::string::npos);
}

// A display that names no server that answers ends the start as no display does: one line that
// names it and the headless ways, exit 1; no fallback on a driver that draws off screen.
TEST(WindowedRunTest, ADisplayThatCannotBeOpenedEndsTheStartInOneLine)
{
    // `environment` is added to the cleared variables of the child, and `names` is the setting the
    // error line must quote.
    struct Case {
        std::vector<std::string> environment;
        const char* names;
    };
    // In the last case a driver is asked for by name as well, and the error must still name the
    // display.
    const std::vector<Case> cases = {
        {{"DISPLAY=:987"}, "DISPLAY=:987"},
        {{"WAYLAND_DISPLAY=tavro-no-such-display"}, "WAYLAND_DISPLAY=tavro-no-such-display"},
        {{"DISPLAY=:987", "SDL_VIDEODRIVER=x11"}, "DISPLAY=:987"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        testsupport::TempDir dir;
        // env wants its options first, then the assignments, then the program, so the inserts
        // below must keep this order. XDG_RUNTIME_DIR points to the temporary folder because a
        // Wayland display name is looked up as a socket there, and this folder has none of that
        // name.
        std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                            "XDG_RUNTIME_DIR=" + dir.path().string()};
        command.insert(command.end(), c.environment.begin(), c.environment.end());
        command.insert(command.end(), {TAVRO_LITE_BINARY, "--data-dir", (dir.path() / "data").string()});
        const auto result = testsupport::runProgram(command, "");
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(std::string("the display ") + c.names + " cannot be opened"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--screenshot"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--drive"), std::string::npos) << result.err;
    }
}

TEST(WindowedRunTest, ScreenshotDrawsTheScreenHeadlessIntoAPng)
{
    testsupport::TempDir dir;
    const auto file = dir.path() / "screen.png";
    const auto result = runWithoutDisplay(dir, {"--screenshot", file.string(), "--wait", "0.5", "--scale", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(pngSize(file), (std::pair{640, 1136})) << "the tall phone at scale 2";

    const auto tablet = dir.path() / "tablet.png";
    // Neither --wait nor --scale is given; the picture then has one pixel for each point of the
    // tablet's 768 x 1024 screen.
    ASSERT_EQ(runWithoutDisplay(dir, {"--device", "tablet", "--screenshot", tablet.string()}).exitCode, 0);
    EXPECT_EQ(pngSize(tablet), (std::pair{768, 1024}));

}

// A file that cannot be opened, and a device that takes the open but fails the writes (the
// failure shows only when the data is flushed): both fail the run and the driver's command.
TEST(WindowedRunTest, AScreenshotThatCannotBeWrittenFails)
{
    testsupport::TempDir dir;
    const std::vector<std::string> files = {(dir.path() / "no-such-folder" / "x.png").string(), "/dev/full"};
    for (const std::string& file : files) {
        const auto failed = runWithoutDisplay(dir, {"--screenshot", file});
        EXPECT_EQ(failed.exitCode, 1) << file;
        EXPECT_NE(failed.err.find("cannot write " + file), std::string::npos) << failed.err;

        const auto driven = runWithoutDisplay(dir, {"--drive"}, "screenshot " + file + "\nquit\n");
        // In a driven run the failure is reported as a JSON line on the output and the session
        // goes on, so quit still ends it with exit code 0. A plain --screenshot run has only its
        // exit code and error text to tell.
        ASSERT_EQ(driven.exitCode, 0) << driven.err;
        EXPECT_EQ(driven.out.rfind("{\"error\":\"cannot write " + file, 0), 0u) << driven.out;
    }
}

TEST(WindowedRunTest, TheDriversScreenshotCommandUsesTheSoftwareRenderer)
{
    testsupport::TempDir dir;
    const auto file = dir.path() / "driven.png";
    // The commands go in through standard input, one on each line.
    const auto result = runWithoutDisplay(dir, {"--drive"}, "screenshot " + file.string() + "\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"ok\":true"), std::string::npos) << result.out;
    // With no options this is the tall phone at scale 1, half of the 640 x 1136 that --scale 2
    // gives.
    EXPECT_EQ(pngSize(file), (std::pair{320, 568}));
}

TEST(WindowedRunTest, WindowOptionsAreCheckedAndListed)
{
    // Covers both ways to give a value, as the next argument and after an equals sign.
    const auto options = parseCommandLine({"--scale", "3", "--screenshot", "a.png", "--wait=1.5"});
    EXPECT_EQ(options.scale, 3.0f);
    // Both ends of the range, 0.5 and 8, are allowed, and so is a number that ends in its point.
    // These values are exact in binary, so comparing floats for equality holds.
    for (const auto& [text, scale] : std::vector<std::pair<std::string, float>>{{"0.5", 0.5f}, {"1.25", 1.25f}, {"8", 8.0f}, {"2.", 2.0f}})
        EXPECT_EQ(parseCommandLine({"--scale", text}).scale, scale) << text;
    EXPECT_EQ(options.screenshot, std::filesystem::path("a.png"));
    EXPECT_EQ(options.wait, 1.5);

    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
    };
    // Values just outside the range, text that is not a plain decimal number, and options that do
    // not fit together. nan needs its own case because every ordered comparison with it is false,
    // so a test for less than zero alone would let it through.
    const std::vector<Case> cases = {
        {{"--scale", "0"}, "--scale: expected a number from 0.5 to 8"},
        {{"--scale", "0.49"}, "--scale: expected a number from 0.5 to 8"},
        {{"--scale", "8.01"}, "--scale"},
        {{"--scale", "nine"}, "--scale"},
        {{"--scale", "1e1"}, "--scale"},
        {{"--scale", "-1"}, "--scale"},
        {{"--scale", "1.2.3"}, "--scale"},
        {{"--scale", "."}, "--scale"},
        {{"--screenshot", "a.png", "--wait", "-1"}, "--wait: expected seconds"},
        {{"--screenshot", "a.png", "--wait", "nan"}, "--wait"},
        {{"--wait", "1"}, "--wait goes with --screenshot"},
        {{"--drive", "--screenshot", "a.png"}, "do not go together"},
        {{"--screenshot", ""}, "--screenshot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        try {
            parseCommandLine(c.arguments);
            // Reached only when the parser returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const app::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
    const std::string help = app::helpText();
    // The line break and indent before the option and the space after it tie the match to the
    // option's own entry, not to a mention within other text.
    for (const char* option : {"\n  --scale N ", "\n  --screenshot FILE ", "\n  --wait SECONDS "})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
