/*
 * Loads the game screen on simulated devices and checks its state from the load, through the ready
 * and go labels, to the first tick of the clock. The shared fixture supplies the screen, its
 * window, the shell and a manual clock, so runFor moves time by exact amounts. Tests of the load
 * stop after makeScreen, while tests of a running game go on with activateTouch or startPlaying,
 * which needs a loaded screen. Other cases check that a bad theme, strings table or collaborator
 * is refused with an exception, and that a stopped screen is released.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "game/GameTexts.h"
#include "platform/foundation/ResourceError.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

// The board is square, so its height is taken from the width left between the two side margins.
// The tiles fill that side, as 4 x 75 = 300 points on a phone.
ui::Rect boardRect()
{
    const float left = static_cast<float>(Util::getGameLeftOffset()), top = static_cast<float>(Util::getGameTopOffset());
    const float side = static_cast<float>(Util::getFrameWidth()) - 2 * left;
    return {left, top, side, side};
}

// The comparisons are strict, so rectangles that share just an edge do not overlap: spans 0 to 10
// and 10 to 20 fail on 10 < 10.
bool overlaps(const ui::Rect& a, const ui::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// What a new game must show on one device. The time is the bare text that goes into
// TimeLabelFormat, and the tile size is in points, compared exactly after a cast to float.
struct NewGame {
    const char* device;
    int columns;
    double tileSize;
    const char* time;
};

class GameStartTest : public GameScreenTest, public ::testing::WithParamInterface<NewGame> {};

TEST_P(GameStartTest, ANewGameDealsTheFirstBoardAndStartsTheClockAfterReadyAndGo)
{
    const NewGame& c = GetParam();
    useDevice(c.device);
    makeScreen();
    EXPECT_TRUE(screen->pauseBtn()->isHidden());
    // The load deals no tiles, yet the time label already shows the full time; the board comes
    // with activateTouch.
    EXPECT_TRUE(boardTiles().empty());
    EXPECT_EQ(screen->timeLabel()->text(), game::texts::withText("TimeLabelFormat", c.time));

    // Taken before activateTouch, so the times below count from the arrival.
    const double start = now();
    screen->activateTouch();
    EXPECT_FALSE(screen->pauseBtn()->isHidden());
    ASSERT_EQ(boardTiles().size(), static_cast<std::size_t>(c.columns * c.columns));
    for (const auto& tile : boardTiles()) EXPECT_EQ(tile->frame().size.width, static_cast<float>(c.tileSize));
    EXPECT_EQ(screen->levelLabel()->text(), "1");
    EXPECT_EQ(screen->scoreLabel()->text(), "000000000");
    EXPECT_EQ(timeShown(), game::texts::withText("TimeLabelFormat", c.time));
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::yellow());

    // The steps add up from the start: 0.499 is just before the ready label, 0.501 just after it,
    // and 1.341 just after the go label.
    runFor(0.499);
    EXPECT_EQ(screen->readyLabel()->alpha(), 0);
    runFor(0.002);
    EXPECT_GT(screen->readyLabel()->presentationAlpha(), 0.99f); // the ready label at 0.5 s
    runFor(0.84);
    EXPECT_GT(screen->goLabel()->presentationAlpha(), 0.9f); // the go label at 1.34 s
    // The clock at 2.54 s: its first tick, a tenth later, takes the full time below its whole
    // seconds.
    runFor(start + 2.639 - now());
    EXPECT_EQ(timeShown(), game::texts::withText("TimeLabelFormat", c.time));
    runFor(0.002);
    EXPECT_NE(timeShown(), game::texts::withText("TimeLabelFormat", c.time));
}

// The device string becomes the test's name suffix, so it must be unique and hold characters that
// a test name allows.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, GameStartTest,
                         ::testing::Values(NewGame{"phone", 4, 75, "01:30"}, NewGame{"tall", 4, 75, "01:30"},
                                           NewGame{"tablet", 6, 120, "02:00"}),
                         [](const auto& param) { return std::string(param.param.device); });

class GameLayoutTest : public GameScreenTest, public ::testing::WithParamInterface<const char*> {};

// Nothing is started here: these are the positions and states that the layout and the load leave
// behind.
TEST_P(GameLayoutTest, PanelsStartHiddenLabelsTransparentAndThePreviewClearOfTheBoard)
{
    useDevice(GetParam());
    makeScreen();
    EXPECT_TRUE(screen->gameoverView()->isHidden());
    EXPECT_TRUE(screen->promoView()->isHidden());
    EXPECT_TRUE(screen->promoImg2()->isHidden());
    for (const auto& label : {screen->readyLabel(), screen->goLabel(), screen->timeExtLabel()})
        EXPECT_EQ(label->alpha(), 0);
    EXPECT_EQ(screen->readyLabel()->text(), fnd::localized("ReadyLabel"));
    EXPECT_EQ(screen->gameoverReplayBtn()->currentTitle(), fnd::localized("GameoverReplayButton"));
    EXPECT_EQ(screen->gameoverExitBtn()->currentTitle(), fnd::localized("PauseAlertMenuTitle"));
    EXPECT_EQ(screen->fullVersionBtn()->currentTitle(), fnd::localized("FullVersionButtonTitle"));

    // The largest preview (3 x 2 tiles) around its anchor's centre lies on the screen, off the
    // board and off the pause button, and so do the time, score and level.
    const float p = static_cast<float>(Util::getTileShowSize());
    const ui::Point c = screen->tileShowView()->center();
    // Half the width and half the height are taken off the centre to get the origin: with p = 20
    // and a centre of (100, 50), the rectangle starts at (70, 30) and measures 60 x 40.
    const ui::Rect preview{c.x - 1.5f * p, c.y - p, 3 * p, 2 * p};
    const ui::Rect screenRect{0, 0, static_cast<float>(Util::getFrameWidth()), static_cast<float>(Util::getFrameHeight())};
    // The far edges are compared with <=, so a preview flush with the right or bottom edge still
    // counts as on the screen.
    EXPECT_TRUE(screenRect.contains(preview.origin) && preview.maxX() <= screenRect.maxX() &&
                preview.maxY() <= screenRect.maxY());
    EXPECT_FALSE(overlaps(preview, boardRect()));
    EXPECT_FALSE(overlaps(preview, screen->pauseBtn()->frame()));
    // The explicit element type takes the button and the labels as their common base, which a bare
    // braced list could not deduce.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{screen->pauseBtn(), screen->timeLabel(),
                                                                   screen->scoreLabel(), screen->levelLabel()}) {
        EXPECT_FALSE(overlaps(view->frame(), boardRect())) << view->outletName();
        EXPECT_FALSE(overlaps(view->frame(), preview)) << view->outletName();
    }
    // Clear of the top ad area, which lies over the screen's top (48 points on a phone, 81 on a
    // tablet).
    const float adBottom = Util::isIPad() ? 81 : 48;
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{screen->timeLabel(), screen->scoreLabel(),
                                                                   screen->levelLabel()})
        EXPECT_GE(view->frame().minY(), adBottom) << view->outletName();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, GameLayoutTest, ::testing::Values("phone", "tall", "tablet"));

TEST_F(GameScreenTest, ThePreviewGoesJustBehindThePauseButtonAtTheAnchorsCentre)
{
    makeScreen();
    screen->activateTouch();
    const auto& subviews = screen->view()->subviews();
    const auto pause = std::find(subviews.begin(), subviews.end(), screen->pauseBtn());
    // Guards pause[-1] below, which would read before the first element if the button were the
    // backmost view.
    ASSERT_NE(pause, subviews.begin());
    ASSERT_TRUE(preview());
    // Subviews run back to front, so the element before the button is the view directly behind it.
    EXPECT_EQ(pause[-1], preview());
    EXPECT_EQ(preview()->center(), screen->tileShowView()->center());
    ASSERT_TRUE(outline());
    EXPECT_EQ(subviews.back(), outline()); // the outline in front of everything
}

TEST_F(GameScreenTest, ThePauseDuringReadyAndGoCancelsTheLabelsAndTheResumeStartsTheClockAtOnce)
{
    // One pause before the ready label (0.5 s), one between it and the go label (1.34 s), and one
    // between that and the clock's start (2.54 s).
    for (const double pauseAt : {0.2, 0.9, 2.0}) {
        SCOPED_TRACE(pauseAt);
        makeScreen();
        screen->activateTouch();
        runFor(pauseAt);
        const std::string fullTime = timeShown();
        screen->pauseGame();
        EXPECT_EQ(screen->readyLabel()->alpha(), 0);
        EXPECT_EQ(screen->goLabel()->alpha(), 0);
        EXPECT_TRUE(screen->pauseBtn()->isHidden());
        // Longer than the whole 2.54 s start, so a delayed call that survived the pause would show
        // itself.
        runFor(5);
        EXPECT_EQ(timeShown(), fullTime); // no clock
        EXPECT_EQ(screen->readyLabel()->presentationAlpha(), 0);
        EXPECT_EQ(screen->goLabel()->presentationAlpha(), 0);

        screen->resumeGame();
        EXPECT_FALSE(screen->pauseBtn()->isHidden());
        // The resume does not repeat the 2.54 s wait, so the shown time changes after a single
        // tenth.
        runFor(0.101); // the clock's first tick
        EXPECT_NE(timeShown(), fullTime);
        // Runs past the moments at which a restarted ready and go sequence would show its labels.
        runFor(3);
        EXPECT_EQ(screen->readyLabel()->presentationAlpha(), 0);
        EXPECT_EQ(screen->goLabel()->presentationAlpha(), 0);
        // Stops the clock before the next pass replaces this screen, as TearDown does for the last
        // one.
        screen->pauseGame();
    }
}

TEST_F(GameScreenTest, ThemeIsReadAtTheLoadAndHoldsForEveryGameOfTheVisit)
{
    menu().themeWord = "sports";
    menu().themeFactor = 1.05;
    makeScreen();
    menu().themeWord = "halloween"; // chosen after the load: not this visit's theme
    menu().themeFactor = 1.1;
    startPlaying();
    for (const auto& tile : boardTiles()) EXPECT_EQ(tile->imgName(), "sports");
    dropOutlineAt(targetCenter());
    // 2250 x 1.05 = 2362.5, shown without the half; the factor 1.1 set after the load would have
    // given 2475.
    EXPECT_EQ(scoreShown(), 2362); // 2250 points times the sports factor
    // Waits out the spin of the match before the replay deals a new board.
    runFor(1.0005);
    screen->replayBtnClicked();
    for (const auto& tile : boardTiles()) EXPECT_EQ(tile->imgName(), "sports");
}

TEST_F(GameScreenTest, AThemeTooSmallForTheBoardsFailsClearlyAtTheLoad)
{
    // By the rule predictDeal follows, an icon may show on n - 3 tiles, which is one on a 4 x 4
    // board. Its 16 tiles therefore need at least 16 icons, and with 3 the redrawing would never
    // end.
    menu().themeIcons = 3;
    try {
        makeScreen();
        FAIL() << "a theme of 3 icons cannot fill a 4 x 4 board";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("too few"), std::string::npos) << error.what();
    }
    // TearDown skips a null screen, so it does not try to pause one whose load broke off.
    screen.reset();
}

TEST_F(GameScreenTest, ABrokenTimeFormatIsReportedAtTheLoadNamingTheStringsTable)
{
    testsupport::TempDir strings;
    // The time goes in as text such as "01:30", which %d cannot take.
    strings.write("strings/en/Localizable.json", R"({"TimeLabelFormat": "%d seconds"})");
    // Must come before makeScreen, since the format is checked during the load.
    fnd::Bundle::main().addResourceDirectory(strings.path());
    try {
        makeScreen();
        FAIL() << "a %d cannot take the time text";
    } catch (const fnd::ResourceError& error) {
        // The error has to lead to both the table's file and the key inside it.
        EXPECT_NE(error.file().find("Localizable.json"), std::string::npos) << error.what();
        EXPECT_NE(error.where().find("TimeLabelFormat"), std::string::npos) << error.what();
    }
    screen.reset();
}

TEST_F(GameScreenTest, TheScreenTurnsOnlyToTheUprightPortrait)
{
    makeScreen();
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    for (const auto other : {ui::InterfaceOrientation::PortraitUpsideDown, ui::InterfaceOrientation::LandscapeLeft,
                             ui::InterfaceOrientation::LandscapeRight})
        EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(other));
}

TEST_F(GameScreenTest, TheScreenGoesOnceItsClockAndCallsAreStopped)
{
    startPlaying();
    // A weak pointer does not keep the screen alive, so it expires once the last owner lets go.
    // The pause, the removal from the window and the reset each end one possible hold.
    std::weak_ptr<game::MainViewController> weak = screen;
    screen->pauseGame();
    screen->view()->removeFromSuperview();
    screen.reset();
    runFor(2); // the animations still running end
    EXPECT_TRUE(weak.expired());
}

TEST_F(GameScreenTest, TheScreenIsNeverMadeWithoutEveryCollaborator)
{
    // Outlives the shell made in the inner block, which leaves a pointer that was once set but
    // whose object is gone, unlike one that was reset.
    std::weak_ptr<game::Posting> expired;
    {
        const auto gone = std::make_shared<gametest::RecordingShell>();
        expired = gone;
    }
    struct Case {
        const char* missing;
        std::function<void(game::GameCollaborators&)> drop;
    };
    // Each entry spoils one collaborator; the last swaps in the expired pointer, so a check for an
    // unset pointer alone would not pass.
    const Case cases[] = {
        {"theme", [](game::GameCollaborators& c) { c.theme.reset(); }},
        {"sounds", [](game::GameCollaborators& c) { c.sounds.reset(); }},
        {"record", [](game::GameCollaborators& c) { c.record.reset(); }},
        {"screens", [](game::GameCollaborators& c) { c.screens.reset(); }},
        {"ads", [](game::GameCollaborators& c) { c.ads.reset(); }},
        {"posting", [](game::GameCollaborators& c) { c.posting.reset(); }},
        {"posting gone", [&](game::GameCollaborators& c) { c.posting = expired; }},
    };
    for (const auto& c : cases) {
        // A fresh full set for each case, so the one dropped is the sole reason for the exception.
        auto collaborators = game::GameCollaborators::of(shell, shell);
        c.drop(collaborators);
        EXPECT_THROW(game::MainViewController(layoutName(), game::GameParameters::current(), collaborators),
                     std::invalid_argument)
            << c.missing;
    }
}

} // namespace
