#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/IVCCallback.h"
#include "game/PausableGame.h"
#include "platform/ui/ViewController.h"
#include "screens/RootViewController.h"

namespace screenstest {

using screens::RootViewController;
using screens::ScreenId;

// A screen for the switcher's tests: a plain view, and a note of everything it is told.
class StandInScreen : public ui::ViewController, public game::IVCCallback, public game::PausableGame {
public:
    explicit StandInScreen(std::string layout) : requestedLayout(std::move(layout)) {}

    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void activateTouch() override { note("activateTouch"); }
    void pauseGame() override { note("pauseGame"); }
    void resumeGame() override { note("resumeGame"); }

    int count(const std::string& event) const
    {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    std::string requestedLayout;
    std::vector<std::string> events;
    // Runs at each event, as it is told (to read the world at that moment).
    std::function<void(const std::string& event)> onEvent;

private:
    void note(const std::string& event)
    {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

// Installs stand-in screens for ids 1 to 5 and keeps every one made, weakly, in order.
struct StandInScreens {
    void installOn(RootViewController& menu)
    {
        for (int id = 1; id <= 5; ++id) {
            menu.setScreenFactory(static_cast<ScreenId>(id), [this, id](const std::string& layout) {
                auto screen = std::make_shared<StandInScreen>(layout);
                made.push_back({static_cast<ScreenId>(id), screen});
                return screen;
            });
        }
    }
    struct Made {
        ScreenId id;
        std::weak_ptr<StandInScreen> screen;
    };
    std::vector<Made> made;
};

} // namespace screenstest
