#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "screens/AwardsViewController.h"
#include "screens/RootViewController.h"
#include "tests/support/ShellTest.h"
#include "util/Util.h"

namespace screenstest {

// An application delegate for the awards screen's tests: a window of the device's size with
// the menu in it, the real awards screen for screen 4 given the menu (record, sounds and
// switcher) and this delegate's time of the last post, which a test sets.
class AwardsDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions*) override
    {
        window_ = std::make_shared<ui::Window>(ui::Rect(0, 0, static_cast<float>(Util::getFrameWidth()),
                                                        static_cast<float>(Util::getFrameHeight())));
        menu = std::make_shared<screens::RootViewController>();
        // The delegate holds the menu, which holds this factory: `this` outlives it.
        menu->setScreenFactory(screens::ScreenId::Awards, [this, weak = std::weak_ptr(menu)](const std::string& layout) {
            return std::make_shared<screens::AwardsViewController>(
                layout, screens::AwardsViewController::Collaborators{
                            .record = weak, .lastPostTime = [this] { return lastPost; }, .sounds = weak, .switcher = weak});
        });
        window_->addSubview(menu->view());
        window_->makeKeyAndVisible();
        return true;
    }

    std::shared_ptr<ui::Window> window() const override { return window_; }

    std::shared_ptr<screens::RootViewController> menu;
    std::int32_t lastPost = 0;

private:
    std::shared_ptr<ui::Window> window_;
};

// The shell's world with the menu launched through that delegate.
class AwardsShellTest : public testsupport::ShellTest {
protected:
    // The record the screen reads, as the menu holds it.
    struct Record {
        std::int32_t games = 0;
        std::int32_t matches = 0;
        std::int32_t bestScore = 0;
        std::int32_t maxCombo = 0;
        std::int32_t lastPost = 0;
    };

    void launch()
    {
        ui::Application::shared().reset();
        delegate = std::make_shared<AwardsDelegate>();
        ASSERT_TRUE(backend->launch(delegate));
        menu = delegate->menu;
    }

    // Launches on a device with that record and brings in the awards screen; with
    // `waitForCurl` the curl ends and the screen is activated.
    std::shared_ptr<screens::AwardsViewController> openAwards(const Record& record, bool waitForCurl = true)
    {
        launch();
        if (!menu) return nullptr;
        menu->setTotalPlayCount(record.games);
        menu->setNumMatched(record.matches);
        menu->setBestScore(record.bestScore);
        menu->setMaxCombo(record.maxCombo);
        delegate->lastPost = record.lastPost;
        menu->toggleView(screens::ScreenId::Awards);
        if (waitForCurl) runFor(1.0);
        return std::dynamic_pointer_cast<screens::AwardsViewController>(menu->awardsVC());
    }

    // A finger's tap at a point of the window, as a player's would be.
    void tapAt(ui::Point point)
    {
        const auto window = delegate->window();
        window->touchBegan(point);
        runFor(0.05);
        window->touchEnded(point);
    }

    std::shared_ptr<AwardsDelegate> delegate;
    std::shared_ptr<screens::RootViewController> menu;
};

} // namespace screenstest
