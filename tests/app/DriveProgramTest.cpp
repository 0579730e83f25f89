/*
 * Runs the built program as a separate process and judges it by its exit code, standard output and
 * standard error. With --drive, commands go in on standard input and answers come back as lines of
 * JSON, so a test finds an answer by the place of its command. Runs within a test share one data
 * folder, which carries stored state from one run to the next and which two processes may not hold
 * at once. Taps are aimed with the frames found in a tree answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// The tavro-lite program run as a player's tools would run it, on a data folder of its own.
class DriveProgramTest : public ::testing::Test {
protected:
    // The user's own settings file must not reach the program under test.
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // The answers stand in the order of the output lines. A line that is not JSON fails the test
    // and gets no entry, which moves the later ones up by one.
    struct Run {
        int exitCode;
        std::vector<json> answers;
        std::string err;
    };

    Run drive(const std::string& commands, std::vector<std::string> options = {})
    {
        std::vector<std::string> arguments = {TAVRO_LITE_BINARY, "--drive", "--data-dir", data.path().string()};
        // The extra options follow the fixed ones, and the program's end of input comes after the
        // last of the commands.
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto result = testsupport::runProgram(arguments, commands);
        Run run{result.exitCode, {}, result.err};
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            try {
                run.answers.push_back(json::parse(line));
            } catch (const json::parse_error&) {
                ADD_FAILURE() << "not a JSON line: " << line;
            }
        }
        return run;
    }

    // Gives the first match or null. The pointer leads into the tree passed in, so that tree must
    // outlive it; a temporary would leave it dangling.
    static const json* viewWithOutlet(const json& tree, const std::string& outlet)
    {
        for (const auto& view : tree["views"])
            if (view.value("outlet", "") == outlet) return &view;
        return nullptr;
    }

    static const json* viewWhere(const json& tree, const std::string& key, const std::string& value)
    {
        for (const auto& view : tree["views"])
            if (view.contains(key) && view[key] == value) return &view;
        return nullptr;
    }

    // A tap on the middle of a view of the tree.
    static std::string tapOn(const json& view)
    {
        const json frame = view["windowFrame"];
        // The frame is [x, y, width, height], so [10, 0, 300, 48] has its middle at 10 + 150 = 160
        // and 0 + 24 = 24, sent as "tap 160.000000 24.000000".
        const std::string x = std::to_string(frame[0].get<double>() + frame[2].get<double>() / 2);
        const std::string y = std::to_string(frame[1].get<double>() + frame[3].get<double>() / 2);
        return "tap " + x + " " + y + "\n";
    }

    // googletest builds a new fixture for each test, so both folders are shared by the runs of one
    // test and not between tests.
    testsupport::TempDir data;
    testsupport::TempDir config;
};

TEST_F(DriveProgramTest, TheMenuOpensWithItsButtonsTheSoundSwitchAndTheRotatingInHouseBanner)
{
    // The wait answers with a line too, which puts the second tree at answers[2].
    const auto run = drive("tree\nwait 8.1\ntree\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 3u);
    const json& tree = run.answers[0];
    EXPECT_EQ((*viewWithOutlet(tree, "playLabel"))["text"], "Play");
    for (const auto& [outlet, title] : {std::pair{"scoresBtn", "Scores"}, {"awardsBtn", "Awards"}, {"moreGamesBtn", "More Games"}}) {
        const json* button = viewWithOutlet(tree, outlet);
        ASSERT_NE(button, nullptr) << outlet;
        EXPECT_EQ((*button)["title"], title);
        EXPECT_EQ((*button)["visible"], true);
    }
    EXPECT_NE(viewWhere(tree, "title", "Help"), nullptr);
    EXPECT_EQ((*viewWithOutlet(tree, "soundOnBtn"))["visible"], true);
    EXPECT_EQ((*viewWithOutlet(tree, "soundOffBtn"))["visible"], false);

    // The in-house banner on top, its picture changing after 8 s; the tall phone's bottom
    // banner kept hidden on the menu.
    const auto bannerPicture = [&](const json& t) {
        const json* banner = viewWhere(t, "class", "MyAdsView");
        // An ASSERT would return without a value, which a lambda returning a string cannot do, so
        // the failure is noted here and null is handled by hand.
        EXPECT_NE(banner, nullptr);
        if (!banner) return std::string();
        // nlohmann::json compares numbers by value, so 300 also matches 300.0.
        EXPECT_EQ((*banner)["windowFrame"], json({10, 0, 300, 48}));
        // The views come as a flat list in which each names its parent by index; the banner's
        // picture is the ImageView whose parent is the banner.
        const int index = (*banner)["index"];
        for (const auto& view : t["views"])
            if (view["parent"] == index && view["class"] == "ImageView") return view["image"].get<std::string>();
        return std::string();
    };
    const std::string first = bannerPicture(tree);
    // Empty means that no picture was found. Without this check, a missing first picture followed
    // by a present one would pass as a change.
    EXPECT_NE(first, "");
    EXPECT_NE(bannerPicture(run.answers[2]), first);
    const json* bottom = viewWhere(tree, "class", "MobFoxBannerView");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ((*bottom)["visible"], false);
    EXPECT_EQ((*viewWhere(run.answers[2], "class", "MobFoxBannerView"))["visible"], false);

    // On this device the banner must be absent from the tree, not merely hidden as on the tall
    // phone, which is the default.
    const auto phone = drive("tree\n", {"--device", "phone"});
    ASSERT_EQ(phone.exitCode, 0) << phone.err;
    EXPECT_EQ(viewWhere(phone.answers.at(0), "class", "MobFoxBannerView"), nullptr);
}

TEST_F(DriveProgramTest, ASecondCopyOnTheSameDataFolderIsRefusedWhileTheFirstRuns)
{
    testsupport::RunningProgram first({TAVRO_LITE_BINARY, "--drive", "--data-dir", data.path().string()});
    first.send("defaults\n");
    ASSERT_TRUE(first.readLine()); // the first copy is up and holds the folder

    // One copy for each way to run: driven, screenshot and windowed. The empty output shows that
    // none of them answered the tap, and the windowed one has to name the folder and its holder
    // instead of complaining about a display.
    const std::vector<std::vector<std::string>> secondCopies = {
        {TAVRO_LITE_BINARY, "--drive", "--data-dir", data.path().string()},
        {TAVRO_LITE_BINARY, "--screenshot", (data.path() / "shot.png").string(), "--data-dir", data.path().string()},
        {TAVRO_LITE_BINARY, "--data-dir", data.path().string()}};
    for (const auto& arguments : secondCopies) {
        const auto second = testsupport::runProgram(arguments, "tap 10 10\nquit\n");
        EXPECT_EQ(second.exitCode, 1) << arguments[1];
        EXPECT_TRUE(second.out.empty()) << second.out;
        EXPECT_NE(second.err.find(data.path().string()), std::string::npos) << second.err;
        EXPECT_NE(second.err.find("process " + std::to_string(first.pid())), std::string::npos) << second.err;
    }

    // The first copy works on; once it has ended, the folder is free again.
    first.send("defaults\nquit\n");
    const auto ended = first.finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    // A fresh run on the same folder succeeds only if the first copy's hold on it ended with its
    // process.
    EXPECT_EQ(drive("quit\n").exitCode, 0);
}

TEST_F(DriveProgramTest, TheSoundSwitchIsStoredAndKeptForTheNextRun)
{
    const auto first = drive("tree\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // One position serves for both directions, as the on and off buttons share their place: the
    // same tap turns the sound off in the second run and on again in the third.
    const std::string tapSwitch = tapOn(*viewWithOutlet(first.answers.at(0), "soundOnBtn"));

    const auto off = drive(tapSwitch + "sounds\ntree\n");
    ASSERT_EQ(off.exitCode, 0) << off.err;
    // The tap gives answer 0, sounds answer 1 and the tree answer 2.
    EXPECT_EQ(off.answers.at(1)["sounds"], json::array()); // no click when turned off
    EXPECT_EQ((*viewWithOutlet(off.answers.at(2), "soundOffBtn"))["visible"], true);

    // The leading tree shows the switch as loaded from the data folder, before the tap changes it,
    // and moves the later answers up by one.
    const auto next = drive("tree\n" + tapSwitch + "sounds\ntree\n");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ((*viewWithOutlet(next.answers.at(0), "soundOffBtn"))["visible"], true);
    EXPECT_EQ((*viewWithOutlet(next.answers.at(0), "soundOnBtn"))["visible"], false);
    // Turning the sound on does click, exactly once, so the switch has to take effect before the
    // click is played.
    ASSERT_EQ(next.answers.at(2)["sounds"].size(), 1u);
    EXPECT_EQ(next.answers.at(2)["sounds"][0]["name"], "button_click");
    EXPECT_EQ((*viewWithOutlet(next.answers.at(3), "soundOnBtn"))["visible"], true);
}

TEST_F(DriveProgramTest, AScreenshotOfTheMenuOnEveryDeviceAndACleanExit)
{
    struct Case {
        const char* device;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const auto& c : {Case{"phone", 320, 480}, Case{"tall", 320, 568}, Case{"tablet", 768, 1024}}) {
        const auto file = data.path() / (std::string(c.device) + ".png");
        const auto result = testsupport::runProgram({TAVRO_LITE_BINARY, "--screenshot", file.string(), "--wait", "9",
                                                     "--device", c.device, "--data-dir", data.path().string()});
        EXPECT_EQ(result.exitCode, 0) << c.device << ": " << result.err;
        std::ifstream png(file, std::ios::binary);
        // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte
        // type. The width follows at byte 16 and the height at byte 20, so 24 bytes are enough.
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        // A file that is absent or shorter than 24 bytes leaves the stream failed, so this covers
        // both.
        ASSERT_TRUE(png) << c.device;
        const auto be32 = [&](int at) {
            // PNG numbers are big-endian: 00 00 01 40 is 256 + 64 = 320. Each byte is widened to
            // 32 unsigned bits first, since shifting a promoted int by 24 could reach its sign
            // bit.
            return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 | std::uint32_t(header[at + 2]) << 8 |
                   std::uint32_t(header[at + 3]);
        };
        EXPECT_EQ(be32(16), c.width) << c.device;
        EXPECT_EQ(be32(20), c.height) << c.device;
    }
}

TEST_F(DriveProgramTest, TreeOnATabletDescribesA768By1024Window)
{
    const auto run = drive("tree\n", {"--device", "tablet"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 1u); // the end of the input ends the run
    EXPECT_EQ(run.answers[0]["window"]["windowFrame"], json({0, 0, 768, 1024}));
}

TEST_F(DriveProgramTest, CommandLineErrorsEndTheProgramWithStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Status 2 stands for a command line that cannot be used, including a settings file that does
    // not exist; a data folder already in use gives 1.
    const std::vector<Case> cases = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--drive", "--launch-push", "{oops"}, "--launch-push: not valid JSON"},
        {{"--drive", "--launch-local", "[]"}, "--launch-local: expected a JSON object"},
        {{"--drive", "--settings", "/nonexistent/settings.json"}, "/nonexistent/settings.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> arguments = {TAVRO_LITE_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The tree command is there to stay unanswered: the error must end the program before it
        // starts to drive.
        const auto result = testsupport::runProgram(arguments, "tree\n");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(DriveProgramTest, HelpVersionAndTheMissingDisplay)
{
    const auto help = testsupport::runProgram({TAVRO_LITE_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("  --drive"), std::string::npos);
    const auto version = testsupport::runProgram({TAVRO_LITE_BINARY, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so an extra line or a missing newline fails.
    EXPECT_EQ(version.out, std::string("tavro-lite ") + TAVRO_VERSION + "\n");
    const auto windowed = testsupport::runProgram({TAVRO_LITE_BINARY, "--data-dir", data.path().string()});
    EXPECT_NE(windowed.exitCode, 0);
    // The error has to name --drive, the way to run without a window.
    EXPECT_NE(windowed.err.find("--drive"), std::string::npos);
}

} // namespace
