#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/acceptance/DriveSession.h"
#include "tests/acceptance/GameView.h"
#include "tests/support/TempDir.h"

namespace {

using acceptance::at;
using acceptance::Box;
using acceptance::boxOf;
using acceptance::GameView;
using acceptance::json;

// A player on the phone: starts from the menu, finds the target by the preview, drags the
// outline onto it, and plays on until the time is out.
class GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    testsupport::TempDir data;
    testsupport::TempDir config;
};

// The menu's Play, the help's Play and the first theme: the game arrives with a page curl,
// then ready, go and the clock.
void startAGame(acceptance::DriveSession& drive)
{
    for (const char* outlet : {"playLabel", "backBtn", "themeBtn1"}) {
        const json tree = drive.command("tree");
        const json* button = acceptance::viewWithOutlet(tree, outlet);
        ASSERT_TRUE(button) << outlet;
        ASSERT_TRUE(drive.command(acceptance::tapOn(*button))["ok"].get<bool>());
        drive.command("wait 1.1");
    }
    drive.command("wait 2.6");
}

TEST_F(GamePlayTest, APlayerStartsAGameFromTheMenuMatchesTargetsAndPlaysUntilTheGameIsOver)
{
    acceptance::DriveSession drive({"--data-dir", data.path().string(), "--device", "phone"});

    ASSERT_NO_FATAL_FAILURE(startAGame(drive));

    int matches = 0;
    std::string score = "000000000";
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const json tree = drive.command("tree");
        const GameView game(tree);
        ASSERT_TRUE(game.onScreen()) << "no game screen in the tree";
        ASSERT_TRUE(game.outline);
        ASSERT_FALSE(game.preview.empty());
        ASSERT_GE(game.columns.size(), 4u);
        EXPECT_EQ(game.rows.size(), game.columns.size());
        EXPECT_EQ(game.text("scoreLabel"), score);

        const auto candidates = game.targetCandidates();
        ASSERT_FALSE(candidates.empty()) << "the preview's icons are nowhere on the board";
        const Box outline = boxOf(*game.outline);
        bool matched = false;
        for (const auto& [x, y] : candidates) {
            drive.command("drag " + at(outline.midX(), outline.midY()) + " " + at(x, y) + " 8");
            const GameView after(drive.command("tree"));
            if (after.text("scoreLabel") != score) {
                score = after.text("scoreLabel");
                matched = true;
                break;
            }
        }
        ASSERT_TRUE(matched) << "no drop on the preview's place scored";
        ++matches;
        drive.command("wait 2.1"); // the spin, and a board rebuild at a growth level
    }
    EXPECT_EQ(GameView(drive.command("tree")).text("levelLabel"), std::to_string(matches + 1));

    // No more matches: the clock runs out.
    const json before = drive.command("tree");
    EXPECT_FALSE(GameView(before).gameOver());
    drive.command("wait 120");
    const json over = drive.command("tree");
    const GameView end(over);
    ASSERT_TRUE(end.gameOver());
    EXPECT_FALSE(end.text("gameoverMsgLabel").empty());
    EXPECT_FALSE((*end.outlet("pauseBtn")).value("visible", true));
    EXPECT_EQ(end.text("scoreLabel"), score);

    // What the player heard: a correct sound per match and the nine last seconds.
    const json sounds = drive.command("sounds")["sounds"];
    const auto count = [&](const std::string& name) {
        return std::count_if(sounds.begin(), sounds.end(), [&](const json& s) { return s["name"] == name; });
    };
    EXPECT_EQ(count("correct"), matches);
    EXPECT_EQ(count("timesup"), 9);

    // The record: best score, one game finished, the matches.
    const json defaults = drive.command("defaults")["defaults"];
    EXPECT_TRUE(defaults.contains("settings")) << defaults.dump();

    // Back to the menu through the panel's exit button.
    const Box exit = boxOf(*end.outlet("gameoverExitBtn"));
    drive.command("tap " + at(exit.midX(), exit.midY()));
    drive.command("wait 1.1");
    EXPECT_FALSE(GameView(drive.command("tree")).onScreen());
    EXPECT_EQ(drive.quit(), 0) << drive.errors();
}

// A minimised window is a suspended application: the game's clock shows the same time after
// ten seconds in the background as before, and runs on from there.
TEST_F(GamePlayTest, TheGamesClockStandsStillWhileTheApplicationIsInTheBackground)
{
    acceptance::DriveSession drive({"--data-dir", data.path().string(), "--device", "phone"});
    ASSERT_NO_FATAL_FAILURE(startAGame(drive));
    // Half a second into a shown second, so one tick more or less would not change the text
    // but ten seconds would.
    drive.command("wait 5.55");
    const std::string before = GameView(drive.command("tree")).text("timeLabel");
    ASSERT_FALSE(before.empty());

    const double time = drive.command("background")["time"].get<double>();
    EXPECT_EQ(drive.command("wait 10")["time"].get<double>(), time) << "the driver's time stands still";
    EXPECT_EQ(drive.command("foreground")["time"].get<double>(), time);
    EXPECT_EQ(GameView(drive.command("tree")).text("timeLabel"), before) << "the clock has not moved";

    drive.command("wait 1");
    EXPECT_NE(GameView(drive.command("tree")).text("timeLabel"), before) << "and it runs on";
    EXPECT_EQ(drive.quit(), 0);
}

} // namespace
