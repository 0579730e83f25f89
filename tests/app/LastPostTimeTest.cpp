/*
 * Checks how the stored time of the last post is read back and how it shows on the awards screen.
 * Values go straight into the standard user defaults under lastPostTime, an app delegate is
 * launched on the fixture's backend, and the outcome is read from getLastPostTime or from an award
 * view.
 */
#include <gtest/gtest.h>

#include "app/TavrelAppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "screens/AwardView.h"
#include "screens/AwardsViewController.h"
#include "screens/RootViewController.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

class LastPostTimeTest : public testsupport::ShellTest {
protected:
    std::shared_ptr<app::TavrelAppDelegate> launch()
    {
        auto delegate = std::make_shared<app::TavrelAppDelegate>();
        EXPECT_TRUE(backend->launch(delegate));
        return delegate;
    }
};

TEST_F(LastPostTimeTest, TheStoredTextIsReadByItsLeadingDigits)
{
    const auto delegate = launch();
    EXPECT_EQ(delegate->getLastPostTime(), 0); // never stored
    // Reading works as atoi does: leading space is skipped, a sign is taken, and the first other
    // character ends the number, so "12abc" gives 12 and "abc" gives 0. A value stored as a number
    // is accepted as well.
    const struct {
        nlohmann::json stored;
        std::int32_t read;
    } cases[] = {
        {"600000000", 600000000}, {"12abc", 12}, {"abc", 0}, {"", 0}, {" 42", 42}, {"-7", -7}, {599999999, 599999999},
    };
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& c : cases) {
        defaults.setObject(c.stored, "lastPostTime");
        EXPECT_EQ(delegate->getLastPostTime(), c.read) << c.stored.dump();
    }
}

TEST_F(LastPostTimeTest, TheMenusAwardsButtonOpensTheAwardsWhichSeeTheLastPost)
{
    // The pass without a post comes first, so it does not depend on the other pass's value being
    // cleared.
    for (const bool posted : {false, true}) {
        ui::Application::shared().reset();
        if (posted) fnd::UserDefaults::standard().setObject("600000000", "lastPostTime");
        const auto delegate = launch();
        const auto menu = delegate->rootVC();
        ASSERT_TRUE(menu->awardsBtn());
        const ui::Rect button = menu->awardsBtn()->bounds();
        // Touches are given in window points, which is what converting to a null view yields.
        const ui::Point middle = menu->awardsBtn()->convertPoint({button.midX(), button.midY()}, nullptr);
        delegate->window()->touchBegan(middle);
        runFor(0.05);
        delegate->window()->touchEnded(middle);
        const auto awards = std::dynamic_pointer_cast<AwardsViewController>(menu->awardsVC());
        ASSERT_TRUE(awards) << posted;
        EXPECT_EQ(awards->layoutName(), "AwardsViewController");
        runFor(1.0);
        EXPECT_EQ(awards->viewArr()[2]->completed(), posted); // "Challenge your friends"
        menu->toggleView(ScreenId::Menu);
        runFor(1.0);
    }
}

} // namespace
