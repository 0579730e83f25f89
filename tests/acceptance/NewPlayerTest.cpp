#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/acceptance/DriveSession.h"
#include "tests/acceptance/GameView.h"
#include "tests/support/TempDir.h"

namespace {

using acceptance::at;
using acceptance::Box;
using acceptance::boxOf;
using acceptance::GameView;
using acceptance::json;
using acceptance::tapOn;
using acceptance::viewWithOutlet;

// A new player's first visit on each device kind: the menu's Play leads to the help, the help
// to the theme choice, a theme to the game; one match, the game over, a replay, and the pause
// alert's way back to the menu. Every screen is also drawn by the software renderer; with
// TAVRO_SCREENSHOT_DIR set the pictures are kept there to be looked at.
class NewPlayerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // The view with the outlet, which must be in the tree and visible.
    static const json& shown(const json& tree, const std::string& outlet)
    {
        static const json none;
        const json* view = viewWithOutlet(tree, outlet);
        EXPECT_TRUE(view) << outlet;
        if (!view) return none;
        EXPECT_TRUE(view->value("visible", false)) << outlet;
        return *view;
    }

    // The screen in view: the menu view's last subview that is not an ad area, found as the
    // parent of one of its outlets.
    static int screenOf(const json& tree, const std::string& outlet)
    {
        const json* view = viewWithOutlet(tree, outlet);
        return view ? (*view)["parent"].get<int>() : -1;
    }

    // What a player would take for a broken screen: a visible picture without an image, or a
    // visible named label without a text.
    static void expectComplete(const json& tree, int screen, const std::string& what)
    {
        std::set<int> inScreen{screen};
        for (const auto& view : tree["views"]) {
            if (!inScreen.count(view["parent"].get<int>())) continue;
            inScreen.insert(view["index"].get<int>());
            if (!view.value("visible", false)) continue;
            if (view["class"] == "ImageView") {
                EXPECT_NE(view.value("image", ""), "") << what << ": " << view.dump();
            }
            if (view["class"] == "Label" && view.contains("outlet") && view.value("alpha", 1.0) > 0) {
                EXPECT_NE(view.value("text", ""), "") << what << ": " << view["outlet"];
            }
        }
    }

    // The software renderer's picture of the window, as big as the device's screen.
    void screenshot(acceptance::DriveSession& drive, const std::string& name, const Box& window)
    {
        const std::string file = (pictures.path() / (std::string(GetParam()) + "-" + name + ".png")).string();
        const json answer = drive.command("screenshot " + file);
        ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
        std::ifstream png(file, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        ASSERT_TRUE(png) << file;
        const auto be32 = [&](int i) {
            return std::uint32_t(header[i]) << 24 | std::uint32_t(header[i + 1]) << 16 | std::uint32_t(header[i + 2]) << 8 |
                   std::uint32_t(header[i + 3]);
        };
        EXPECT_EQ(be32(16), static_cast<std::uint32_t>(window.w)) << name;
        EXPECT_EQ(be32(20), static_cast<std::uint32_t>(window.h)) << name;
        if (const char* keep = std::getenv("TAVRO_SCREENSHOT_DIR"); keep && *keep) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / std::filesystem::path(file).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    testsupport::TempDir data;
    testsupport::TempDir config;
    testsupport::TempDir pictures;
};

TEST_P(NewPlayerTest, MenuHelpThemeChoiceGameGameOverReplayAndBackToTheMenu)
{
    acceptance::DriveSession drive({"--data-dir", data.path().string(), "--device", GetParam()});
    const json menu = drive.command("tree");
    const Box window = boxOf(menu["window"]);
    screenshot(drive, "1-menu", window);

    // The first Play brings the help: the instructions and one way on, after the curl.
    drive.command(tapOn(shown(menu, "playLabel")));
    drive.command("wait 1.1");
    const json help = drive.command("tree");
    EXPECT_NE(shown(help, "helpLabel1").value("text", "").find("preview"), std::string::npos);
    const json& helpPlay = shown(help, "backBtn");
    EXPECT_EQ(helpPlay["title"], "Play");
    EXPECT_EQ(helpPlay["enabled"], true);
    expectComplete(help, screenOf(help, "helpLabel1"), "help");
    screenshot(drive, "2-help", window);

    // On to the theme choice: only the first theme is open to a new player.
    drive.command(tapOn(helpPlay));
    drive.command("wait 1.1");
    const json select = drive.command("tree");
    EXPECT_EQ(viewWithOutlet(select, "helpLabel1"), nullptr); // the help has gone
    EXPECT_EQ(shown(select, "titleLabel")["text"], "Choose a Theme");
    EXPECT_EQ(shown(select, "themeBtn1")["enabled"], true);
    for (const char* locked : {"themeBtn2", "themeBtn3", "themeBtn4"}) EXPECT_EQ((*viewWithOutlet(select, locked))["enabled"], false);
    EXPECT_NE(shown(select, "unlockLbl2").value("text", "").find("15"), std::string::npos);
    expectComplete(select, screenOf(select, "titleLabel"), "theme choice");
    screenshot(drive, "3-theme-choice", window);

    // A locked theme takes no tap; the first one starts the game. Each `sounds` lists the plays
    // since the previous one.
    const auto clicks = [&] {
        const json sounds = drive.command("sounds")["sounds"];
        return std::count_if(sounds.begin(), sounds.end(), [](const json& s) { return s["name"] == "button_click"; });
    };
    clicks();
    drive.command(tapOn(*viewWithOutlet(select, "themeBtn4")));
    EXPECT_EQ(clicks(), 0);
    drive.command(tapOn(shown(select, "themeBtn1")));
    EXPECT_EQ(clicks(), 1);
    drive.command("wait 3.7"); // the curl, ready, go and the clock
    GameView game(drive.command("tree"));
    ASSERT_TRUE(game.onScreen());
    EXPECT_EQ(viewWithOutlet(drive.command("tree"), "titleLabel"), nullptr); // the theme choice has gone
    ASSERT_FALSE(game.preview.empty());
    for (const auto& [cell, icon] : game.board) EXPECT_EQ(icon.name.rfind("things", 0), 0u) << icon.name;
    expectComplete(drive.command("tree"), game.screenIndex, "game");
    screenshot(drive, "4-game", window);

    // One match: the outline dragged onto the place of the preview's icons scores.
    const Box outline = boxOf(*game.outline);
    bool matched = false;
    for (const auto& [x, y] : game.targetCandidates()) {
        drive.command("drag " + at(outline.midX(), outline.midY()) + " " + at(x, y) + " 8");
        if (GameView(drive.command("tree")).text("scoreLabel") != "000000000") {
            matched = true;
            break;
        }
    }
    ASSERT_TRUE(matched) << "no drop on the preview's place scored";
    drive.command("wait 1.5");
    EXPECT_EQ(GameView(drive.command("tree")).text("levelLabel"), "2");

    // The clock runs out: the game-over panel with Replay and the way to the menu.
    drive.command("wait 125");
    const json overTree = drive.command("tree");
    const GameView over(overTree);
    ASSERT_TRUE(over.gameOver());
    EXPECT_FALSE(over.text("gameoverMsgLabel").empty());
    expectComplete(overTree, over.screenIndex, "game over");
    screenshot(drive, "5-game-over", window);
    const json defaults = drive.command("defaults")["defaults"];
    EXPECT_TRUE(defaults.contains("settings"));

    // Replay: a new game on the same screen, from a score of 0 and the full time.
    drive.command(tapOn(*over.outlet("gameoverReplayBtn")));
    drive.command("wait 2.6");
    const GameView replay(drive.command("tree"));
    ASSERT_TRUE(replay.onScreen());
    EXPECT_FALSE(replay.gameOver());
    EXPECT_EQ(replay.text("scoreLabel"), "000000000");
    EXPECT_EQ(replay.text("levelLabel"), "1");
    EXPECT_EQ((*replay.outlet("pauseBtn")).value("visible", false), true);

    // The pause alert's menu choice takes the player back to the menu.
    drive.command(tapOn(*replay.outlet("pauseBtn")));
    const json alert = drive.command("alert")["alert"];
    ASSERT_FALSE(alert.is_null());
    EXPECT_EQ(alert["title"], "Paused");
    drive.command("alert-click 0");
    drive.command("wait 1.1");
    const json back = drive.command("tree");
    EXPECT_FALSE(GameView(back).onScreen());
    shown(back, "playLabel");
    screenshot(drive, "6-menu-again", window);
    EXPECT_EQ(drive.quit(), 0) << drive.errors();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, NewPlayerTest, ::testing::Values("phone", "tall", "tablet"),
                         [](const ::testing::TestParamInfo<const char*>& device) { return std::string(device.param); });

} // namespace
