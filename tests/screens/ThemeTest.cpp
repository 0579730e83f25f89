/*
 * Checks the menu's theme data without showing any screen: the chosen theme's name, icon count and
 * score factor, and the unlock tiers at 15, 30 and 50 finished games. The menu's count of games
 * still to play and the open test of ThemeUnlockTier have to agree on those tiers, so the tests
 * probe both at the edges.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "screens/RootViewController.h"
#include "screens/ThemeTable.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

class ThemeTest : public testsupport::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        menu = std::make_shared<RootViewController>();
        menu->view();
    }
    std::shared_ptr<RootViewController> menu;
};

TEST_F(ThemeTest, EveryRunStartsWithTheFirstTheme)
{
    EXPECT_EQ(menu->baseThemeImgName(), "things");
    EXPECT_EQ(menu->numThemeIcons(), 20);
    EXPECT_EQ(menu->themeMultiplier(), 1.0);
}

TEST_F(ThemeTest, AnIndexOutsideTheTableChangesNothing)
{
    struct Case {
        std::int32_t index;
        const char* name;
        double factor;
    };
    // The rows share one menu and depend on their order. 4 and -1 must leave the theme of the row
    // before them, emoticons, and the largest index must leave things, set by the 0 before it.
    const Case cases[] = {
        {2, "emoticons", 1.1}, {4, "emoticons", 1.1},  {-1, "emoticons", 1.1}, {3, "halloween", 1.075},
        {1, "sports", 1.05},   {0, "things", 1.0},     {2147483647, "things", 1.0},
    };
    for (const auto& c : cases) {
        menu->setThemeIdx(c.index);
        EXPECT_EQ(menu->baseThemeImgName(), c.name) << c.index;
        EXPECT_EQ(menu->numThemeIcons(), 20) << c.index;
        EXPECT_EQ(menu->themeMultiplier(), c.factor) << c.index;
    }
}

TEST_F(ThemeTest, UnlockCountAndTextAtTheTierEdges)
{
    const std::string justUnlocked = fnd::localized("JustUnlockLabel");
    const std::string fullGame = fnd::localized("FullGamePromoLabel");
    // Puts the number in place of the two characters "%d". A text without them would make replace
    // throw.
    const auto playMore = [](int count) {
        std::string text = fnd::localized("PlayMoreUnlockLabel");
        return text.replace(text.find("%d"), 2, std::to_string(count));
    };
    struct Case {
        std::int32_t games;
        std::int32_t count;
    };
    // The count runs to the next tier, so reaching one starts the next: 14 games lack 1, 15 lack
    // 15 and 30 lack 20. After the last tier there is no next one, so 50 gives 0 and later totals
    // go negative.
    const Case cases[] = {{0, 15}, {14, 1}, {15, 15}, {29, 1}, {30, 20}, {49, 1}, {50, 0}, {51, -1}, {60, -10}};
    for (const auto& c : cases) {
        menu->setTotalPlayCount(c.games);
        EXPECT_EQ(menu->getPlayMoreUnlockCount(), c.count) << c.games;
        // The "just unlocked" text belongs to a count of exactly 0, which comes only at 50 games;
        // at 15 and 30 the text already names the next distance.
        const std::string expected = c.count > 0 ? playMore(c.count) : c.count == 0 ? justUnlocked : fullGame;
        EXPECT_EQ(menu->getPlayMoreUnlockText(), expected) << c.games;
    }
}

TEST_F(ThemeTest, AddingTheCountLandsOnTheNextTierWhichOpensItsTheme)
{
    struct Case {
        std::int32_t games;
        std::int32_t lands;
        std::int32_t opens;
    };
    // Adding the count to the games gives the next tier: 10 and 5 make 15, 15 and 15 make 30, 30
    // and 20 make 50. One game less must still leave the theme closed.
    for (const auto& c : {Case{10, 15, 1}, Case{15, 30, 2}, Case{30, 50, 3}}) {
        menu->setTotalPlayCount(c.games);
        const std::int32_t total = c.games + menu->getPlayMoreUnlockCount();
        EXPECT_EQ(total, c.lands);
        EXPECT_FALSE(ThemeUnlockTier::isOpen(c.opens, total - 1));
        EXPECT_TRUE(ThemeUnlockTier::isOpen(c.opens, total));
    }
    // The first theme needs no games, and an index outside the table stays closed even with far
    // more games than the last tier asks.
    EXPECT_TRUE(ThemeUnlockTier::isOpen(0, 0));
    EXPECT_FALSE(ThemeUnlockTier::isOpen(4, 1000));
    EXPECT_FALSE(ThemeUnlockTier::isOpen(-1, 1000));
}

} // namespace
