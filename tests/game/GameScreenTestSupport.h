#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "game/TileShow.h"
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
        indicators.clear();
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
        // The floating score labels, made at the load: the screen's transparent labels that no
        // outlet names (the layout's own caption shows).
        indicators.clear();
        for (const auto& label : subviewsOfClass<ui::Label>())
            if (label->outletName().empty() && label->alpha() == 0) indicators.push_back(label);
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
        ASSERT_TRUE(screen->promoView()->isHidden());
    }

    // Runs the clock for that many ticks, from just after a tick (or the clock's start).
    void runTicks(int ticks) { runFor(ticks * 0.1); }

    // What the time label shows.
    const std::string& timeShown() const { return screen->timeLabel()->text(); }
    // Whether the clock runs, as the run loop shows it: turns the loop for 1.5 s (15 ticks of a
    // running clock, so the whole seconds shown change) and answers whether the shown time did.
    bool clockRuns()
    {
        const std::string before = timeShown();
        runFor(1.5);
        return timeShown() != before;
    }
    // The score the score label shows.
    int scoreShown() const { return std::stoi(screen->scoreLabel()->text()); }

    // The views of a kind among the screen's own subviews, back to front.
    template <class View>
    std::vector<std::shared_ptr<View>> subviewsOfClass() const
    {
        std::vector<std::shared_ptr<View>> found;
        for (const auto& view : screen->view()->subviews())
            if (auto typed = std::dynamic_pointer_cast<View>(view)) found.push_back(typed);
        return found;
    }
    template <class View>
    std::shared_ptr<View> onlySubviewOfClass() const
    {
        const auto found = subviewsOfClass<View>();
        EXPECT_LE(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
    // The level's outline and its preview on the screen, or null.
    std::shared_ptr<game::TileFrame> outline() const { return onlySubviewOfClass<game::TileFrame>(); }
    std::shared_ptr<game::TileShow> preview() const { return onlySubviewOfClass<game::TileShow>(); }
    // The floating score labels among the screen's subviews, back to front (the one shown last
    // in front).
    std::vector<std::shared_ptr<ui::Label>> scoreIndicators() const
    {
        std::vector<std::shared_ptr<ui::Label>> found;
        for (const auto& label : subviewsOfClass<ui::Label>())
            if (std::find(indicators.begin(), indicators.end(), label) != indicators.end()) found.push_back(label);
        return found;
    }
    std::shared_ptr<ui::Label> lastScoreIndicator() const
    {
        const auto labels = scoreIndicators();
        return labels.empty() ? nullptr : labels.back();
    }

    ui::Point outlineCenter() const { return outline()->center(); }

    // The board's tiles among the screen's subviews, row by row, as the driver's tree lists
    // them (the preview's copies are its own subviews).
    std::vector<std::shared_ptr<game::GameTile>> boardTiles() const
    {
        auto tiles = subviewsOfClass<game::GameTile>();
        std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
            const ui::Point pa = a->center(), pb = b->center();
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        return tiles;
    }
    // The side n of the n x n board shown.
    int boardSize() const { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(boardTiles().size())))); }
    // The tile size of an n x n board: the width between the side margins divided by n, cut
    // down to a tenth of a point (the growth tests pin it per board size).
    static double tileSizeFor(int n)
    {
        const int width = Util::getFrameWidth() - 2 * Util::getGameLeftOffset();
        return std::floor(static_cast<double>(width) / n * 10.0) * 0.1;
    }

    // The centre of a shape of rows x cols tiles whose upper left tile is at that place of the
    // board: where a drop on it matches.
    static ui::Point placeCenter(int row, int col, int rows, int cols, double ts)
    {
        const double left = Util::getGameLeftOffset(), top = Util::getGameTopOffset();
        return {static_cast<float>(left + col * ts + cols * ts * 0.5), static_cast<float>(top + row * ts + rows * ts * 0.5)};
    }
    // The upper left place of the tiles the target marks.
    std::pair<int, int> targetPlace() const
    {
        const auto tiles = boardTiles();
        const int n = boardSize();
        int row = n, col = n;
        for (int i = 0; i < n * n; ++i)
            if (tiles[static_cast<std::size_t>(i)]->toMatch()) {
                row = std::min(row, i / n);
                col = std::min(col, i % n);
            }
        return {row, col};
    }
    // The centre of the level's target, read off the marked tiles and the outline's shape.
    ui::Point targetCenter() const
    {
        const auto [row, col] = targetPlace();
        const auto shape = outline();
        return placeCenter(row, col, shape->row(), shape->col(), tileSizeFor(boardSize()));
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

    // Drops the outline on the target and waits out the spin (and the rebuild of a board that
    // fades at a growth level).
    void playMatch()
    {
        dropOutlineAt(targetCenter());
        runFor(1.0005);
        if (boardTiles().front()->alpha() == 0) runFor(1.0);
    }

    // Whether the screen goes once the player has left it (its view out of the window, the
    // test's hold dropped): nothing of its own, no clock, countdown or call, still holds it.
    bool screenGoesWhenLeft()
    {
        std::weak_ptr<game::MainViewController> weak = screen;
        screen->view()->removeFromSuperview();
        screen.reset();
        runFor(2); // the animations still running end
        return weak.expired();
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
    std::vector<std::shared_ptr<ui::Label>> indicators;
};

} // namespace gametest
