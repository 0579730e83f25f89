/*
 * Opens the help screen from the menu and checks its text and its single button. The button is
 * dead until the opening curl has ended, then leads to the theme choice.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/HelpViewController.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using namespace screens;

class HelpScreenTest : public screenstest::LaunchedShellTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the launch builds on it.
        LaunchedShellTest::SetUp();
        launch();
    }

    std::shared_ptr<HelpViewController> help() const
    {
        // Null when the help screen is not open, which the tests check before using it.
        return std::dynamic_pointer_cast<HelpViewController>(menu->helpVC());
    }
};

TEST_F(HelpScreenTest, InstructionsAndAPlayButtonThatWaitsForTheCurl)
{
    menu->helpBtnClicked();
    const auto screen = help();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->helpLabel1()->text(), fnd::localized("HelpMessage1"));
    EXPECT_EQ(screen->backBtn()->currentTitle(), "Play");
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    const auto mark = soundMark();
    tap(*screen->backBtn()); // still curling: nothing happens
    EXPECT_TRUE(soundsSince(mark).empty());
    EXPECT_FALSE(menu->selectVC());
    runFor(1.0);
    EXPECT_TRUE(screen->backBtn()->isEnabled());
}

TEST_F(HelpScreenTest, TheOnlyWayOutLeadsToTheThemeChoice)
{
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        // Switches only when needed, and before the sound mark is taken, so a click from the
        // switch is not counted.
        if (menu->soundOn() != soundOn) menu->soundOnOffBtnClicked();
        menu->helpBtnClicked();
        runFor(1.0);
        const auto screen = help();
        ASSERT_TRUE(screen);
        const auto controls = controlsIn(screen->view());
        // One control in the whole view means there is no other way out.
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(controls[0], screen->backBtn());

        const auto mark = soundMark();
        tap(*screen->backBtn());
        EXPECT_EQ(soundsSince(mark), soundOn ? std::vector<std::string>{"button_click"} : std::vector<std::string>{});
        ASSERT_TRUE(menu->selectVC());
        runFor(1.0);
        EXPECT_FALSE(menu->helpVC());
        EXPECT_EQ(menu->selectVC()->view()->superview(), menu->view());
        // Back to the menu, from where the next pass opens help again.
        arriveAt(ScreenId::Menu);
    }
}

} // namespace
