#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/acceptance/DriveSession.h"
#include "tests/acceptance/GameView.h"
#include "tests/support/TempDir.h"

namespace {

using acceptance::json;
using acceptance::tapOn;
using acceptance::viewWithOutlet;

// The full-edition panel in the whole program: the 13th game start since it last closed
// opens it over the game with the top ad area hidden; a tap offers the store page; the
// countdown's end brings the ads back and starts the game.
class PromoPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        // A player past the help, twelve game starts after the panel last closed.
        std::ofstream(data.path() / "defaults.json") << R"({"promo": 12, "show_intro_count": 10})";
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    static bool visible(const json& tree, const std::string& outlet)
    {
        const json* view = viewWithOutlet(tree, outlet);
        return view && view->value("visible", false);
    }
    static bool topAdsShown(const json& tree)
    {
        for (const auto& view : tree["views"])
            if (view["class"] == "MyAdsView") return view.value("visible", false);
        return false;
    }

    testsupport::TempDir data;
    testsupport::TempDir config;
};

TEST_F(PromoPanelTest, TheThirteenthStartOpensThePanelWhichOffersTheFullEditionAndThenStartsTheGame)
{
    acceptance::DriveSession drive({"--data-dir", data.path().string(), "--device", "tall"});
    for (const char* outlet : {"playLabel", "themeBtn1"}) {
        const json tree = drive.command("tree");
        ASSERT_TRUE(viewWithOutlet(tree, outlet)) << outlet;
        drive.command(tapOn(*viewWithOutlet(tree, outlet)));
        drive.command("wait 1.1");
    }
    json tree = drive.command("tree");
    ASSERT_TRUE(visible(tree, "promoView"));
    EXPECT_FALSE(visible(tree, "pauseBtn"));
    EXPECT_FALSE(topAdsShown(tree));
    EXPECT_EQ(drive.command("defaults")["defaults"]["promo"], 13);

    // A tap halts the countdown with the alert; OK opens the full edition's store page.
    drive.command("wait 2");
    const std::string before = (*viewWithOutlet(drive.command("tree"), "promoCountdownLbl"))["text"];
    drive.command(tapOn(*viewWithOutlet(tree, "promoView")));
    const json alert = drive.command("alert")["alert"];
    ASSERT_FALSE(alert.is_null());
    EXPECT_EQ(alert["title"], "Get the Full Edition");
    EXPECT_EQ(alert["buttons"], json({"OK", "Cancel"}));
    drive.command("alert-click 0");
    EXPECT_EQ(drive.command("urls")["urls"].size(), 1u);
    drive.command("wait 30");
    tree = drive.command("tree");
    EXPECT_TRUE(visible(tree, "promoView"));
    EXPECT_EQ((*viewWithOutlet(tree, "promoCountdownLbl"))["text"], before);

    // Another tap and Cancel: the countdown goes on, and at its end the game starts.
    drive.command(tapOn(*viewWithOutlet(tree, "promoView")));
    drive.command("alert-click 1");
    drive.command("wait 17");
    tree = drive.command("tree");
    EXPECT_FALSE(visible(tree, "promoView"));
    EXPECT_TRUE(visible(tree, "pauseBtn"));
    EXPECT_TRUE(topAdsShown(tree));
    EXPECT_EQ(drive.command("defaults")["defaults"]["promo"], 0);
    const std::string fullTime = (*viewWithOutlet(tree, "timeLabel"))["text"];
    drive.command("wait 3");
    EXPECT_NE((*viewWithOutlet(drive.command("tree"), "timeLabel"))["text"], fullTime); // the clock runs
    EXPECT_EQ(drive.quit(), 0) << drive.errors();
}

} // namespace
