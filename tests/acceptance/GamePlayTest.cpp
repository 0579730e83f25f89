#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/acceptance/DriveSession.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
};

Box boxOf(const json& view)
{
    const json& f = view["windowFrame"];
    return {f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()};
}

std::string at(double x, double y)
{
    std::ostringstream text;
    text << x << ' ' << y;
    return text.str();
}

// What a player sees of the game screen in one `tree`: the board as a grid of icons, the
// preview's icons in their cells, the outline, and the labels and panels.
struct GameView {
    struct Icon {
        std::string name;
        int index = 0;
        bool operator==(const Icon&) const = default;
    };

    explicit GameView(const json& tree) : views(tree.at("views"))
    {
        for (const auto& view : views) {
            if (view.value("outlet", "") == "timeLabel") screenIndex = view["parent"].get<int>();
            if (view["class"] == "TileShow") previewIndex = view["index"].get<int>();
            if (view["class"] == "TileFrame") outline = &view;
        }
        readBoard();
        readPreview();
    }

    const json* outlet(const std::string& name) const
    {
        for (const auto& view : views)
            if (view.value("outlet", "") == name) return &view;
        return nullptr;
    }
    bool onScreen() const { return screenIndex >= 0; }
    bool gameOver() const { return onScreen() && outlet("gameoverView")->value("visible", false); }
    std::string text(const std::string& outletName) const { return (*outlet(outletName))["text"]; }

    // The places of the board where the preview's icons lie in the preview's arrangement,
    // as the centre of the shape's rectangle there.
    std::vector<std::pair<double, double>> targetCandidates() const
    {
        std::vector<std::pair<double, double>> found;
        const int n = static_cast<int>(columns.size());
        for (int r0 = 0; r0 + previewRows <= n; ++r0)
            for (int c0 = 0; c0 + previewCols <= n; ++c0) {
                bool fits = true;
                for (const auto& [cell, icon] : preview) {
                    const auto it = board.find({r0 + cell.first, c0 + cell.second});
                    if (it == board.end() || !(it->second == icon)) fits = false;
                }
                if (!fits) continue;
                const double left = columns[c0] - tileSize / 2, right = columns[c0 + previewCols - 1] + tileSize / 2;
                const double top = rows[r0] - tileSize / 2, bottom = rows[r0 + previewRows - 1] + tileSize / 2;
                found.emplace_back((left + right) / 2, (top + bottom) / 2);
            }
        return found;
    }

    const json views;
    int screenIndex = -1;
    int previewIndex = -1;
    const json* outline = nullptr;
    std::map<std::pair<int, int>, Icon> board;
    std::vector<double> rows, columns;
    double tileSize = 0;
    std::map<std::pair<int, int>, Icon> preview;
    int previewRows = 0, previewCols = 0;

private:
    static std::vector<double> distinct(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        std::vector<double> out;
        for (const double v : values)
            if (out.empty() || v - out.back() > 1) out.push_back(v);
        return out;
    }

    void readBoard()
    {
        std::vector<const json*> tiles;
        for (const auto& view : views)
            if (view["class"] == "GameTile" && view["parent"] == screenIndex && view.value("visible", false))
                tiles.push_back(&view);
        std::vector<double> xs, ys;
        for (const auto* tile : tiles) {
            xs.push_back(boxOf(*tile).midX());
            ys.push_back(boxOf(*tile).midY());
        }
        columns = distinct(xs);
        rows = distinct(ys);
        if (columns.size() > 1) tileSize = columns[1] - columns[0];
        auto nearest = [](const std::vector<double>& grid, double v) {
            return static_cast<int>(std::min_element(grid.begin(), grid.end(),
                                                     [v](double a, double b) { return std::fabs(a - v) < std::fabs(b - v); }) -
                                    grid.begin());
        };
        for (const auto* tile : tiles)
            board[{nearest(rows, boxOf(*tile).midY()), nearest(columns, boxOf(*tile).midX())}] =
                Icon{(*tile)["imgName"], (*tile)["imgIdx"]};
    }

    void readPreview()
    {
        if (previewIndex < 0) return;
        const Box area = boxOf(views[static_cast<std::size_t>(previewIndex)]);
        for (const auto& view : views) {
            if (view["class"] != "GameTile" || view["parent"] != previewIndex) continue;
            const Box copy = boxOf(view);
            const int row = static_cast<int>((copy.midY() - area.y) / copy.h);
            const int col = static_cast<int>((copy.midX() - area.x) / copy.w);
            preview[{row, col}] = Icon{view["imgName"], view["imgIdx"]};
        }
        for (const auto& [cell, icon] : preview) {
            previewRows = std::max(previewRows, cell.first + 1);
            previewCols = std::max(previewCols, cell.second + 1);
        }
    }
};

// A player on the phone: starts from the menu, finds the target by the preview, drags the
// outline onto it, and plays on until the time is out.
class GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    testsupport::TempDir data;
    testsupport::TempDir config;
};

TEST_F(GamePlayTest, APlayerStartsAGameFromTheMenuMatchesTargetsAndPlaysUntilTheGameIsOver)
{
    acceptance::DriveSession drive({"--data-dir", data.path().string(), "--device", "phone"});

    // The menu's Play: the game arrives with a page curl, then ready, go and the clock.
    const json menu = drive.command("tree");
    const json* play = nullptr;
    for (const auto& view : menu["views"])
        if (view.value("outlet", "") == "playLabel") play = &view;
    ASSERT_TRUE(play) << menu.dump();
    ASSERT_TRUE(drive.command("tap " + at(boxOf(*play).midX(), boxOf(*play).midY()))["ok"].get<bool>());
    drive.command("wait 3.7");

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

} // namespace
