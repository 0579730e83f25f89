#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/IVCCallback.h"
#include "game/PausableGame.h"
#include "platform/ui/ViewController.h"
#include "screens/RootViewController.h"

namespace screenstest {

// A screen for the switcher's tests: a plain view, and a note of everything it is told.
class StandInScreen : public ui::ViewController, public IVCCallback, public PausableGame {
public:
    explicit StandInScreen(std::string layout) : requestedLayout(std::move(layout)) {}

    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void viewWillAppear(bool) override { events.push_back("viewWillAppear"); }
    void viewDidAppear(bool) override { events.push_back("viewDidAppear"); }
    void viewWillDisappear(bool) override { events.push_back("viewWillDisappear"); }
    void viewDidDisappear(bool) override { events.push_back("viewDidDisappear"); }
    void activateTouch() override { events.push_back("activateTouch"); }
    void pauseGame() override { events.push_back("pauseGame"); }
    void resumeGame() override { events.push_back("resumeGame"); }

    int count(const std::string& event) const
    {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    std::string requestedLayout;
    std::vector<std::string> events;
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
