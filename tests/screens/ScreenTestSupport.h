#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"
#include "tests/screens/ShellDelegate.h"
#include "tests/support/ShellTest.h"

namespace screenstest {

// The shell's world with the menu launched through a delegate, so the screens reach it as the
// run's menu controller.
class LaunchedShellTest : public testsupport::ShellTest {
protected:
    void launch()
    {
        ui::Application::shared().reset();
        delegate = std::make_shared<ShellDelegate>();
        ASSERT_TRUE(backend->launch(delegate));
        menu = delegate->menu;
    }

    // Switches to the screen and lets its curl end (activated) or not.
    void arriveAt(ScreenId id, bool waitForCurl = true)
    {
        menu->toggleView(id);
        if (waitForCurl) runFor(1.0);
    }

    // A finger's tap on the middle of a view, delivered by the window as a player's would be.
    void tap(const ui::View& view)
    {
        const ui::Rect bounds = view.bounds();
        const ui::Point middle = view.convertPoint({bounds.midX(), bounds.midY()}, nullptr);
        const auto window = delegate->window();
        window->touchBegan(middle);
        runFor(0.05);
        window->touchEnded(middle);
    }

    // Every control of a view tree.
    static std::vector<std::shared_ptr<ui::Control>> controlsIn(const std::shared_ptr<ui::View>& root)
    {
        std::vector<std::shared_ptr<ui::Control>> out;
        for (const auto& sub : root->subviews()) {
            if (auto control = std::dynamic_pointer_cast<ui::Control>(sub)) out.push_back(control);
            const auto below = controlsIn(sub);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }

    std::shared_ptr<ShellDelegate> delegate;
    std::shared_ptr<RootViewController> menu;
};

} // namespace screenstest
