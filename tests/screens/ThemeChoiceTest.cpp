#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Transition.h"
#include "screens/SelectViewController.h"
#include "tests/screens/ScreenTestSupport.h"
#include "util/LocalizedFormat.h"

namespace {

using namespace screens;

class ThemeChoiceTest : public screenstest::LaunchedShellTest {
protected:
    void SetUp() override
    {
        LaunchedShellTest::SetUp();
        launch();
    }

    // Null when the menu has no such screen, or when its screen is of another type. The pointer is
    // fetched anew for each arrival, because each visit makes another screen.
    std::shared_ptr<SelectViewController> select() const
    {
        return std::dynamic_pointer_cast<SelectViewController>(menu->selectVC());
    }
};

TEST_F(ThemeChoiceTest, FixedTextsAndTheLockedLookUntilTheCurlEnds)
{
    // Enough games to open all the themes, so the locked look below can come only from the
    // unfinished curl.
    menu->setTotalPlayCount(100);
    arriveAt(ScreenId::Select, false);
    const auto screen = select();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "Choose a Theme");
    const char* names[] = {"Things", "Sports", "Emoticons", "Halloween"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen->themeLbl(i)->text(), names[i]);
        EXPECT_FALSE(screen->themeBtn(i)->isEnabled()) << i;
    }
    // Starts at 1 because the first theme has no unlock text or picture of its own.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_LT(screen->themeImg(i)->alpha(), 1.0f) << i;
        EXPECT_TRUE(screen->unlockLbl(i)->isHidden()) << i;
        EXPECT_TRUE(screen->unlockImg(i)->isHidden()) << i;
    }
    runFor(1.0);
    EXPECT_TRUE(screen->themeBtn(0)->isEnabled());
}

TEST_F(ThemeChoiceTest, UnlockStateByGamesFinished)
{
    struct Case {
        std::int32_t games;
        // Each number is a tier of 15, 30 or 50 less the games finished. At 49 games that is -34,
        // -19 and 1: two themes are past their tier and the last lacks one game.
        int missing[3]; // set into the three unlock texts, shown or not
        int open;       // of themes 2 to 4
    };
    const Case cases[] = {
        {0, {15, 30, 50}, 0}, {14, {1, 16, 36}, 0}, {15, {0, 15, 35}, 1},
        {49, {-34, -19, 1}, 2}, {50, {-35, -20, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        menu->setTotalPlayCount(c.games);
        arriveAt(ScreenId::Select);
        const auto screen = select();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->themeBtn(0)->isEnabled());
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i + 1);
            // Themes open in order, so a count is enough: with 2 open, buttons 1 and 2 are enabled
            // and 3 is locked.
            const bool open = i <= c.open;
            EXPECT_EQ(screen->unlockLbl(i)->text(), LocalizedFormat::format("ThemeUnlockLabel", {c.missing[i - 1]}));
            EXPECT_EQ(screen->themeImg(i)->alpha(), open ? 1.0f : 0.35f);
            EXPECT_EQ(screen->themeBtn(i)->isEnabled(), open);
            EXPECT_EQ(screen->unlockLbl(i)->isHidden(), open);
            EXPECT_EQ(screen->unlockImg(i)->isHidden(), open);
        }
        // A locked theme's button takes no tap: no click, no switch.
        if (c.open < 3) {
            const auto mark = soundMark();
            tap(*screen->themeBtn(c.open + 1));
            EXPECT_TRUE(soundsSince(mark).empty());
            EXPECT_FALSE(menu->mainVC());
        }
        // Without going back, the next row's request would find the screen existing and take it
        // away instead of making one.
        arriveAt(ScreenId::Menu);
    }
}

TEST_F(ThemeChoiceTest, APickClicksSetsTheThemeAndFlipsToTheGame)
{
    struct Case {
        int button;
        const char* word;
        double factor;
    };
    const Case cases[] = {{0, "things", 1.0}, {1, "sports", 1.05}, {2, "emoticons", 1.1}, {3, "halloween", 1.075}};
    menu->setTotalPlayCount(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The start must differ from the pick, or a tap that set nothing would pass. The first
        // button therefore starts from theme 3 and the others from 0.
        menu->setThemeIdx(c.button == 0 ? 3 : 0); // another theme before the pick
        arriveAt(ScreenId::Select);
        const auto mark = soundMark();
        tap(*select()->themeBtn(c.button));
        EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"button_click"});
        EXPECT_EQ(menu->baseThemeImgName(), c.word);
        EXPECT_EQ(menu->themeMultiplier(), c.factor);
        ASSERT_TRUE(menu->mainVC());
        // The game already exists while its curl runs; the theme screen is given up only when that
        // curl ends, hence the wait before the next check.
        EXPECT_EQ(menu->view()->runningTransition()->kind, ui::TransitionKind::CurlUp);
        runFor(1.0);
        EXPECT_FALSE(menu->selectVC());
        arriveAt(ScreenId::Menu);
    }
}

TEST_F(ThemeChoiceTest, WithSoundOffAPickIsSilentButStillStartsTheGame)
{
    menu->soundOnOffBtnClicked();
    arriveAt(ScreenId::Select);
    const auto mark = soundMark();
    // The first theme is used because it is open without any finished games.
    tap(*select()->themeBtn(0));
    EXPECT_TRUE(soundsSince(mark).empty());
    EXPECT_TRUE(menu->mainVC());
}

} // namespace
