/*
 * Checks how the social login button is laid over a placeholder button, first in a bare view and
 * then in the real menu. The button keeps its own natural size and is fitted to the placeholder by
 * a scaling transform, so frame, bounds and transform are checked together. It must also come
 * directly after the placeholder among the subviews, which indexOf makes visible.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clients/social/LoginView.h"
#include "platform/ui/Button.h"
#include "screens/RootViewController.h"
#include "screens/SocialLoginButton.h"
#include "tests/support/ShellTest.h"

namespace {

using namespace screens;

class SocialLoginButtonTest : public testsupport::ShellTest {};

// Equal but for the rounding of single-precision points.
void expectSameRect(const ui::Rect& actual, const ui::Rect& expected, const std::string& what)
{
    // The frame comes out of a multiplication by a scale, so it can miss the placeholder's numbers
    // by a rounding step; a thousandth of a point is allowed.
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance) << what;
}

// Gives the number of subviews when the child is not among them, so a caller has to check the
// range before using the result as an index.
std::size_t indexOf(const ui::View& parent, const ui::View* child)
{
    const auto& subviews = parent.subviews();
    return static_cast<std::size_t>(
        std::find_if(subviews.begin(), subviews.end(), [&](const auto& view) { return view.get() == child; }) - subviews.begin());
}

TEST_F(SocialLoginButtonTest, TheButtonCoversItsPlaceholderExactlyWhateverTheSizes)
{
    // The third place is the first one doubled, and the second and fourth have other proportions.
    // A button scaled by one common factor for width and height could not fit them all.
    for (const ui::Rect place : {ui::Rect{20, 400, 218, 46}, ui::Rect{10, 300, 100, 30}, ui::Rect{50, 900, 436, 92}, ui::Rect{0, 0, 300, 20}}) {
        auto menu = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1024});
        auto before = std::make_shared<ui::View>(ui::Rect{0, 0, 5, 5});
        auto placeholder = std::make_shared<ui::Button>(place);
        auto after = std::make_shared<ui::View>(ui::Rect{0, 0, 5, 5});
        menu->addSubview(before);
        // The placeholder has a neighbour on each side, at 0 and 2. The button must take index 2
        // and push the later view to 3; adding it at the end would give 3 and fail.
        menu->addSubview(placeholder);
        menu->addSubview(after);
        const auto button = insertSocialLoginButton(*menu, placeholder, {"publish_actions"});
        expectSameRect(button->frame(), place, "frame");
        // Drawn at its own size, scaled.
        expectSameRect(button->bounds(), ui::Rect{{0, 0}, social::LoginView::kSize}, "bounds");
        // Width and height have separate factors: a scales across and d scales down. Between the
        // first and third place both double, as 218 by 46 becomes 436 by 92.
        EXPECT_FLOAT_EQ(button->transform().a, place.size.width / social::LoginView::kSize.width);
        EXPECT_FLOAT_EQ(button->transform().d, place.size.height / social::LoginView::kSize.height);
        EXPECT_EQ(indexOf(*menu, button.get()), indexOf(*menu, placeholder.get()) + 1);
        EXPECT_EQ(button->publishPermissions(), std::vector<std::string>{"publish_actions"});
        EXPECT_EQ(button->defaultAudience(), social::DefaultAudience::Everyone);
        // It wears the menu's glossy picture, not a flat box.
        const auto picture = button->backgroundImageForState(ui::ControlState::Normal);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name(), "social_login_button.png");
        EXPECT_EQ(button->backgroundColor(), ui::Color::clear());
    }
}

TEST_F(SocialLoginButtonTest, TheMenuPutsItOverTheLogoutPlaceholderWithThePropertyListsPermissions)
{
    for (const char* device : {"phone", "tall", "tablet"}) {
        // The device is chosen before the menu is made, so each menu is built for its own device.
        useDevice(device);
        auto menu = std::make_shared<RootViewController>();
        const auto root = menu->view();
        const auto& subviews = root->subviews();
        const auto placeholder = indexOf(*root, menu->logoutBtn().get());
        // Stops the test if the placeholder is missing or is the last subview, since the next line
        // would otherwise read past the end.
        ASSERT_LT(placeholder + 1, subviews.size()) << device;
        // The cast gives null when the next subview is of another type, so this also checks that
        // nothing was put between the two.
        const auto button = std::dynamic_pointer_cast<social::LoginView>(subviews[placeholder + 1]);
        ASSERT_TRUE(button) << device;
        expectSameRect(button->frame(), menu->logoutBtn()->frame(), device);
        EXPECT_EQ(button->publishPermissions(), std::vector<std::string>{"publish_actions"}) << device;
        EXPECT_EQ(button->currentTitle(), "Log In") << device;
    }
}

} // namespace
