#include <gtest/gtest.h>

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

    struct Run {
        int exitCode;
        std::vector<json> answers;
        std::string err;
    };

    Run drive(const std::string& commands, std::vector<std::string> options = {})
    {
        std::vector<std::string> arguments = {TAVRO_LITE_BINARY, "--drive", "--data-dir", data.path().string()};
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

    static const json* viewWithOutlet(const json& tree, const std::string& outlet)
    {
        for (const auto& view : tree["views"])
            if (view.value("outlet", "") == outlet) return &view;
        return nullptr;
    }

    testsupport::TempDir data;
    testsupport::TempDir config;
};

TEST_F(DriveProgramTest, TappingTheDemoButtonCountsAndItsAlertIsClickedThrough)
{
    const auto first = drive("tree\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(first.answers.size(), 1u);
    const json* button = viewWithOutlet(first.answers[0], "pressBtn");
    ASSERT_NE(button, nullptr);
    const json frame = (*button)["windowFrame"];
    const std::string x = std::to_string(frame[0].get<double>() + frame[2].get<double>() / 2);
    const std::string y = std::to_string(frame[1].get<double>() + frame[3].get<double>() / 2);
    const std::string tap = "tap " + x + " " + y + "\n";

    const auto run = drive(tap + tap + "tree\nalert\n" + tap + "alert\nalert-click 1\nalert\ntree\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_EQ((*viewWithOutlet(run.answers[2], "countLabel"))["text"], "Pressed 2 times");
    EXPECT_TRUE(run.answers[3]["alert"].is_null());
    const json& alert = run.answers[5]["alert"];
    ASSERT_TRUE(alert.is_object());
    EXPECT_EQ(alert["title"], "Demo");
    EXPECT_EQ(alert["buttons"], json({"OK", "Reset"}));
    EXPECT_EQ(run.answers[6], (json{{"ok", true}, {"time", 0.15}}));
    EXPECT_TRUE(run.answers[7]["alert"].is_null());
    EXPECT_EQ((*viewWithOutlet(run.answers[8], "countLabel"))["text"], "Pressed 0 times");
    EXPECT_EQ(run.answers[9], (json{{"ok", true}}));
}

TEST_F(DriveProgramTest, TreeOnATabletDescribesA768By1024Window)
{
    const auto run = drive("tree\n", {"--device", "tablet"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 1u); // the end of the input ends the run
    EXPECT_EQ(run.answers[0]["window"]["windowFrame"], json({0, 0, 768, 1024}));
}

TEST_F(DriveProgramTest, LaunchOptionsReachTheDelegate)
{
    const auto run = drive("defaults\nurls\n", {"--launch-push", R"({"aps":{"alert":"Hello"},"url":"https://example.com/p"})",
                                                "--open-url", "https://example.com/opened"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 2u);
    const json& defaults = run.answers[0]["defaults"];
    EXPECT_EQ(defaults["demo.launchOptions"]["remoteNotification"]["aps"]["alert"], "Hello");
    EXPECT_EQ(defaults["demo.launchOptions"]["url"], "https://example.com/opened");
    EXPECT_EQ(defaults["demo.remoteNotifications"][0]["state"], "inactive"); // still launching
    EXPECT_EQ(defaults["demo.openedURLs"], json::parse(R"([{"url":"https://example.com/opened","source":"desktop"}])"));
    EXPECT_EQ(run.answers[1]["urls"], json({"https://example.com/opened"}));

    const auto local = drive("defaults\n", {"--launch-local", R"({"interval":3,"alert":"Come back"})"});
    ASSERT_EQ(local.exitCode, 0) << local.err;
    const json& tapped = local.answers.at(0)["defaults"]["demo.launchOptions"]["localNotification"];
    EXPECT_EQ(tapped["alertBody"], "Come back");
    EXPECT_EQ(tapped["userInfo"]["interval"], 3);
}

TEST_F(DriveProgramTest, TheDeviceTokenStaysWithTheDataFolder)
{
    const auto first = drive("wait 0.2\ndefaults\n");
    const auto second = drive("wait 0.2\ndefaults\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string token = first.answers.at(1)["defaults"].value("demo.deviceToken", "");
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(second.answers.at(1)["defaults"]["demo.deviceToken"], token);

    testsupport::TempDir other;
    const auto elsewhere = testsupport::runProgram({TAVRO_LITE_BINARY, "--drive", "--data-dir", other.path().string()},
                                                   "wait 0.2\ndefaults\n");
    std::istringstream lines(elsewhere.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_NE(json::parse(line)["defaults"]["demo.deviceToken"], token);

    const auto off = drive("wait 0.2\ndefaults\n", {"--setting", "push.enabled=false"});
    EXPECT_TRUE(off.answers.at(1)["defaults"].contains("demo.deviceTokenError"));
}

TEST_F(DriveProgramTest, LocalNotificationsAreKeptAcrossARestart)
{
    // The demo schedules its reminder for a minute after the first launch.
    const auto first = drive("wait 10\nquit\n", {"--now", "2025-06-01T12:00:00Z"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "notifications.json"));

    const auto second = drive("wait 29\ndefaults\nwait 2\ndefaults\n", {"--now", "2025-06-01T12:00:30Z"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(second.answers.size(), 4u);
    EXPECT_FALSE(second.answers[1]["defaults"].contains("demo.localNotifications"));
    const json& received = second.answers[3]["defaults"]["demo.localNotifications"];
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["userInfo"]["alert"], "Demo reminder");
    EXPECT_EQ(received[0]["state"], "active");
}

TEST_F(DriveProgramTest, CommandLineErrorsEndTheProgramWithStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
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
    EXPECT_EQ(version.out, std::string("tavro-lite ") + TAVRO_VERSION + "\n");
    const auto windowed = testsupport::runProgram({TAVRO_LITE_BINARY, "--data-dir", data.path().string()});
    EXPECT_NE(windowed.exitCode, 0);
    EXPECT_NE(windowed.err.find("--drive"), std::string::npos);
}

} // namespace
