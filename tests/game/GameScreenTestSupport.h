#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameParameters.h"
#include "game/GameTile.h"
#include "game/MainViewController.h"
#include "game/TileFrame.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/media/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/ManualLoop.h"
#include "util/Util.h"

namespace gametest {

// Where a target and the outline's start were drawn, as the game draws them.
struct PredictedTarget {
    int shape = 0;
    int targetRow = 0, targetCol = 0;
    int startRow = 0, startCol = 0;
};

// A generator of its own that draws what random() draws after srandom(seed), so a test can
// foresee the game's draws without taking any from the game.
class RandomReplay {
public:
    explicit RandomReplay(unsigned seed)
    {
        std::memset(&data_, 0, sizeof data_);
        ::initstate_r(seed, state_, sizeof state_, &data_);
    }
    long next()
    {
        std::int32_t value = 0;
        ::random_r(&data_, &value);
        return value;
    }

private:
    char state_[128]; // the size of random()'s own state
    ::random_data data_;
};

// The icons of an n x n board row by row, each drawn again while its icon already shows on
// n - 3 tiles.
inline std::vector<int> predictDeal(RandomReplay& random, int n, int icons)
{
    std::vector<int> counts(static_cast<std::size_t>(icons), 0), board;
    for (int i = 0; i < n * n; ++i) {
        long icon = 0;
        do {
            icon = random.next() % icons;
        } while (counts[static_cast<std::size_t>(icon)] >= n - 3);
        ++counts[static_cast<std::size_t>(icon)];
        board.push_back(static_cast<int>(icon));
    }
    return board;
}

// The shape, the target place, then the start place drawn again until it differs from the
// target place in row and column.
inline PredictedTarget predictTarget(RandomReplay& random, int n)
{
    PredictedTarget t;
    t.shape = static_cast<int>(random.next() % 16);
    const auto shape = game::TileFrame::create(t.shape, 10);
    const int rows = shape->row(), cols = shape->col();
    t.targetRow = static_cast<int>(random.next() % (n - rows + 1));
    t.targetCol = static_cast<int>(random.next() % (n - cols + 1));
    do {
        t.startRow = static_cast<int>(random.next() % (n - rows + 1));
        t.startCol = static_cast<int>(random.next() % (n - cols + 1));
    } while (t.startRow == t.targetRow || t.startCol == t.targetCol);
    return t;
}

// The game screen from its real layout file, in a key window of the device's screen size, with
// the real resources and generated pictures, a recording shell, the manual clock and the log
// captured. The device is the tall phone unless a test chooses another before makeScreen.
class GameScreenTest : public RecordingShellTest {
protected:
    static constexpr double kStartToClock = 2.54;

    void addResources(fnd::Bundle& bundle) override
    {
        const char* resources = std::getenv("TAVRO_RESOURCES");
        bundle.addResourceDirectory(resources && *resources ? resources : TAVRO_SOURCE_DIR "/resources");
        bundle.addResourceDirectory(TAVRO_GENERATED_RESOURCES);
    }

    void TearDown() override
    {
        ui::AlertView::removeAllAlerts();
        if (screen && screen->isViewLoaded()) {
            screen->pauseGame(); // stops its clock, so the screen can go
            screen->view()->removeFromSuperview();
        }
        fnd::RunLoop::main().reset();
        screen.reset();
        window.reset();
        RecordingShellTest::TearDown();
    }

    static std::string layoutName()
    {
        return Util::getNibName(Util::isIPhone5() ? "MainViewController-568h" : "MainViewController");
    }

    // A new screen whose view has loaded, in view as the screen switcher puts it.
    void makeScreen()
    {
        const auto width = static_cast<float>(Util::getFrameWidth()), height = static_cast<float>(Util::getFrameHeight());
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, width, height});
        window->makeKeyAndVisible();
        screen = std::make_shared<game::MainViewController>(layoutName(), game::GameParameters::current(),
                                                            game::GameCollaborators::of(shell, shell));
        const auto view = screen->view();
        view->setFrame({0, 0, width, height});
        window->addSubview(view);
    }

    // The wall time in whole seconds: the seed of the next game start.
    unsigned seedNow() const { return static_cast<unsigned>(fnd::timeIntervalSinceReferenceDate()); }

    // Arrival and the ready and go labels, up to just after the clock has started, without the
    // promotion panel.
    void startPlaying()
    {
        if (!screen) makeScreen();
        // A start the promotion panel leaves alone: the first since the panel last closed.
        fnd::UserDefaults::standard().setInteger(0, "promo");
        screen->activateTouch();
        runFor(kStartToClock + 0.001);
        ASSERT_TRUE(screen->timer()) << "the clock should run";
    }

    // Runs the clock for that many ticks, from just after a tick (or the clock's start).
    void runTicks(int ticks) { runFor(ticks * 0.1); }

    ui::Point outlineCenter() const { return screen->tileFrame()->center(); }

    // The board's tiles among the screen's subviews, row by row, as the driver's tree lists
    // them (the preview's copies are its own subviews).
    std::vector<std::shared_ptr<game::GameTile>> boardTiles() const
    {
        std::vector<std::shared_ptr<game::GameTile>> tiles;
        for (const auto& view : screen->view()->subviews())
            if (auto tile = std::dynamic_pointer_cast<game::GameTile>(view)) tiles.push_back(tile);
        std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
            const ui::Point pa = a->center(), pb = b->center();
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        return tiles;
    }

    // A finger that lands on the outline's centre, moves to `to` and lifts there.
    void dropOutlineAt(ui::Point to)
    {
        const ui::Point from = outlineCenter();
        window->touchBegan(from);
        window->touchMoved({(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMoved(to);
        window->touchEnded(to);
    }

    void tapAt(ui::Point at)
    {
        window->touchBegan(at);
        window->touchEnded(at);
    }

    // Drops the outline on the target and waits out the spin (and a board rebuild).
    void playMatch()
    {
        dropOutlineAt(screen->matchCenterPoint());
        runFor(1.0005);
        if (!screen->timer()) runFor(1.0);
    }

    RecordingShell& menu() { return *shell; }
    const std::vector<std::string>& events() const { return *shell->events; }
    std::size_t eventMark() const { return events().size(); }
    std::vector<std::string> eventsSince(std::size_t mark) const
    {
        return {events().begin() + static_cast<std::ptrdiff_t>(mark), events().end()};
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<game::MainViewController> screen;
};

} // namespace gametest
