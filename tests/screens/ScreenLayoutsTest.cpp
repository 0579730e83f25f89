#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using namespace screens;

// The help and theme choice layouts of every device kind, in view as a player sees them: on the
// screen, clear of the top ad area and of the tall phone's bottom banner, texts and buttons
// apart.
class ScreenLayoutsTest : public screenstest::LaunchedShellTest {
protected:
    struct Device {
        const char* name;
        ui::Rect screen;
        float adBottom;     // the lowest edge of any network's top banner
        float bannerTop;    // the bottom banner's top edge, or the screen's bottom
    };
    static constexpr Device kDevices[] = {
        {"phone", {0, 0, 320, 480}, 50, 480},
        {"tall", {0, 0, 320, 568}, 50, 514},
        {"tablet", {0, 0, 768, 1024}, 94, 1024},
    };

    static ui::Rect inWindow(const ui::View& view)
    {
        const ui::Rect bounds = view.bounds();
        return ui::Rect(view.convertPoint(bounds.origin, nullptr), bounds.size);
    }

    static bool apart(const ui::Rect& a, const ui::Rect& b)
    {
        return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
    }

    // Checks the visible labels and buttons of a screen that has arrived.
    void checkScreen(const Device& device, const std::shared_ptr<ui::View>& root)
    {
        EXPECT_EQ(root->frame(), device.screen);
        std::vector<std::shared_ptr<ui::View>> labels, buttons;
        collect(root, labels, buttons);
        EXPECT_FALSE(labels.empty());
        EXPECT_FALSE(buttons.empty());
        const ui::Rect usable(0, device.adBottom, device.screen.size.width, device.bannerTop - device.adBottom);
        for (const auto* group : {&labels, &buttons}) {
            for (std::size_t i = 0; i < group->size(); ++i) {
                const ui::Rect a = inWindow(*(*group)[i]);
                EXPECT_TRUE(a.minX() >= usable.minX() && a.minY() >= usable.minY() && a.maxX() <= usable.maxX() &&
                            a.maxY() <= usable.maxY())
                    << (*group)[i]->outletName();
                for (std::size_t j = i + 1; j < group->size(); ++j)
                    EXPECT_TRUE(apart(a, inWindow(*(*group)[j])))
                        << (*group)[i]->outletName() << " and " << (*group)[j]->outletName();
            }
        }
    }

    static void collect(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& labels,
                        std::vector<std::shared_ptr<ui::View>>& buttons)
    {
        for (const auto& sub : view->subviews()) {
            if (sub->isHidden()) continue;
            if (std::dynamic_pointer_cast<ui::Label>(sub)) labels.push_back(sub);
            else if (std::dynamic_pointer_cast<ui::Button>(sub)) buttons.push_back(sub);
            collect(sub, labels, buttons);
        }
    }
};

TEST_F(ScreenLayoutsTest, HelpOnEveryDeviceKind)
{
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        useDevice(device.name);
        launch();
        arriveAt(ScreenId::Help);
        ASSERT_TRUE(menu->helpVC());
        checkScreen(device, menu->helpVC()->view());
    }
}

TEST_F(ScreenLayoutsTest, ThemeChoiceOnEveryDeviceKindWithEveryLockShown)
{
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        useDevice(device.name);
        launch();
        arriveAt(ScreenId::Select);
        ASSERT_TRUE(menu->selectVC());
        checkScreen(device, menu->selectVC()->view());
    }
}

} // namespace
