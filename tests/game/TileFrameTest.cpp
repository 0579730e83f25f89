/*
 * Checks how a choice number and a tile size become an outline of tile cells, and what that
 * outline does when touched, matched, emptied or described. The shape table drives the broad test
 * cell by cell, while the later tests pick single choices whose filled cells suit the point at
 * hand. The fixture's base supplies the clock helpers and the captured log, and
 * RecordingController acts as the delegate that notes when it is called. The delegate call comes
 * only as time passes, so animation tests start with showMatched and then run the clock forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/TileFrame.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::TileFrame;
using ui::Point;

struct ShapeCase {
    int choice;
    int rows, cols;
    const char* row0; // X filled, . empty, for columns 0 to 2
    const char* row1;
};

// Choices 0 to 16 are listed once each. The rows after them pin down out-of-range input: 17, 1000
// and INT_MAX give the full two by three block of choice 16, and negative numbers down to INT_MIN
// give the pair of choice 0.
const ShapeCase kShapes[] = {
    {0, 1, 2, "XX.", "..."},          {1, 1, 3, "XXX", "..."},          {2, 2, 1, "X..", "X.."},
    {3, 2, 2, "XX.", ".X."},          {4, 2, 2, "XX.", "X.."},          {5, 2, 2, "X..", "XX."},
    {6, 2, 2, ".X.", "XX."},          {7, 2, 2, "XX.", "XX."},          {8, 2, 3, "XXX", ".X."},
    {9, 2, 3, ".X.", "XXX"},          {10, 2, 3, "XX.", ".XX"},         {11, 2, 3, ".XX", "XX."},
    {12, 2, 3, "X..", "XXX"},         {13, 2, 3, "..X", "XXX"},         {14, 2, 3, "XXX", "X.."},
    {15, 2, 3, "XXX", "..X"},         {16, 2, 3, "XXX", "XXX"},         {17, 2, 3, "XXX", "XXX"},
    {1000, 2, 3, "XXX", "XXX"},       {INT_MAX, 2, 3, "XXX", "XXX"},    {-1, 1, 2, "XX.", "..."},
    {-16, 1, 2, "XX.", "..."},        {INT_MIN, 1, 2, "XX.", "..."},
};

class RecordingController : public game::TileFrameDelegate {
public:
    // Stores the clock reading instead of setting a flag, so a test can check both the moment of
    // the call and the number of calls.
    void doneShowMatched() override { stops.push_back(fnd::clock().monotonic()); }
    std::vector<double> stops;
};

class TileFrameTest : public gametest::GameTest {
protected:
    // A seed whose first draw of random() has the parity asked for.
    static unsigned seedWithParity(bool odd)
    {
        // Trying a seed uses up its first draw, so the generator is no longer at the start when
        // this returns. The caller has to seed again with the result before the tested code draws.
        for (unsigned seed = 1;; ++seed) {
            ::srandom(seed);
            if ((::random() % 2 != 0) == odd) return seed;
        }
    }

    // A set makes the comparison independent of the order of the subviews. It also merges cells
    // that share a centre, so a test that cares about duplicates must compare the subview count as
    // well.
    static std::set<std::pair<float, float>> cellCentres(const TileFrame& frame)
    {
        std::set<std::pair<float, float>> centres;
        for (const auto& cell : frame.subviews()) centres.insert({cell->center().x, cell->center().y});
        return centres;
    }
};

TEST_F(TileFrameTest, EveryChoiceGivesItsShapeFramedAtTheTileSize)
{
    const double tileSize = 30;
    for (const auto& s : kShapes) {
        SCOPED_TRACE(testing::Message() << "choice " << s.choice);
        const auto frame = TileFrame::create(s.choice, tileSize);
        EXPECT_EQ(frame->row(), s.rows);
        EXPECT_EQ(frame->col(), s.cols);
        EXPECT_EQ(frame->frame(), (ui::Rect{0, 0, static_cast<float>(s.cols * tileSize), static_cast<float>(s.rows * tileSize)}));

        std::set<std::pair<float, float>> expectedCentres;
        // Walks the whole two by three grid even for smaller shapes, so cells beyond a shape's own
        // rows or columns must answer empty too. For choice 0, with one row, all of row 1 is
        // expected to be false.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                const bool filled = (r == 0 ? s.row0 : s.row1)[c] == 'X';
                EXPECT_EQ(frame->checkFilledRow(r, c), filled) << "row " << r << " column " << c;
                // A cell's centre is its offset plus half a tile: row 1, column 2 at size 30 gives
                // (75, 45).
                if (filled) expectedCentres.insert({static_cast<float>(c * tileSize + 15), static_cast<float>(r * tileSize + 15)});
            }
        }
        EXPECT_EQ(frame->subviews().size(), expectedCentres.size());
        EXPECT_EQ(cellCentres(*frame), expectedCentres);
    }
}

TEST_F(TileFrameTest, CellsOutsideTheGridAreNotFilled)
{
    const auto frame = TileFrame::create(16, 30);
    // Choice 16 fills all six cells, so a false answer can only come from the bounds. Column 3 of
    // row 0 matters most: in a row by row layout, 0 * 3 + 3 is also the index of row 1, column 0,
    // which is filled.
    for (const auto& [r, c] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 3}, {1, 3}}) EXPECT_FALSE(frame->checkFilledRow(r, c));
}

TEST_F(TileFrameTest, AtTileSize30Choice15Is90By60WithTheLowerRightCellAt75And45)
{
    const auto frame = TileFrame::create(15, 30);
    EXPECT_EQ(frame->frame(), (ui::Rect{0, 0, 90, 60}));
    EXPECT_EQ(cellCentres(*frame), (std::set<std::pair<float, float>>{{15, 15}, {45, 15}, {75, 15}, {75, 45}}));

    // A fractional tile size must not be rounded. Half of 48.5 is 24.25 and the second centre is
    // 24.25 + 48.5 = 72.75, values a float holds exactly, so exact comparison works.
    const auto tall = TileFrame::create(2, 48.5);
    EXPECT_EQ(tall->frame(), (ui::Rect{0, 0, 48.5f, 97}));
    EXPECT_EQ(cellCentres(*tall), (std::set<std::pair<float, float>>{{24.25f, 24.25f}, {24.25f, 72.75f}}));
}

TEST_F(TileFrameTest, CellsAreTransparentOutlinePicturesOfOneTile)
{
    const auto frame = TileFrame::create(7, 40);
    EXPECT_EQ(frame->backgroundColor(), ui::Color::clear());
    for (const auto& view : frame->subviews()) {
        const auto cell = std::dynamic_pointer_cast<ui::ImageView>(view);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->imageName(), "tileframe.png");
        EXPECT_NE(cell->image(), nullptr);
        EXPECT_EQ(cell->contentMode(), ui::ContentMode::ScaleAspectFit);
        EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());
        EXPECT_EQ(cell->bounds().size, (ui::Size{40, 40}));
    }
}

TEST_F(TileFrameTest, ATouchAnywhereOnTheRectangleLandsOnTheOutline)
{
    const auto frame = TileFrame::create(10, 30); // row 0 column 2 is empty
    EXPECT_FALSE(frame->checkFilledRow(0, 2));
    // (75, 15) lies in the empty cell and (15, 15) on a cell picture, yet both must return the
    // outline itself, never a cell. The last point is just past the width of 90.
    EXPECT_EQ(frame->hitTest(Point{75, 15}), frame);
    EXPECT_EQ(frame->hitTest(Point{15, 15}), frame);
    EXPECT_EQ(frame->hitTest(Point{89, 59}), frame);
    EXPECT_EQ(frame->hitTest(Point{91, 15}), nullptr);
}

TEST_F(TileFrameTest, MadeIdleAndLogsItsStartAndEnd)
{
    auto frame = TileFrame::create(3, 30);
    EXPECT_FALSE(frame->activated());
    frame->setActivated(true);
    EXPECT_TRUE(frame->activated());
    EXPECT_EQ(logged, (std::vector<std::string>{"TileFrame init"}));
    // This pointer is the sole owner, so resetting it destroys the outline and brings the second
    // log line.
    frame.reset();
    EXPECT_EQ(logged, (std::vector<std::string>{"TileFrame init", "TileFrame dealloc"}));
}

TEST_F(TileFrameTest, MatchSpinTurnsAllCellsOneWayByTheParityOfTheDraw)
{
    for (const bool odd : {true, false}) {
        SCOPED_TRACE(odd ? "odd draw" : "even draw");
        const auto frame = TileFrame::create(8, 30);
        const auto controller = std::make_shared<RecordingController>();
        ::srandom(seedWithParity(odd));
        // The final transform and alpha are set at once, with only their display animated, so they
        // can be read before any time has run.
        frame->showMatched(controller);
        const auto turn = ui::Transform::makeRotation(odd ? 3.14f : -3.14f);
        for (const auto& cell : frame->subviews()) EXPECT_EQ(cell->transform(), turn);
        EXPECT_EQ(frame->transform(), ui::Transform::identity()); // the outline itself does not turn
        EXPECT_EQ(frame->alpha(), 0);
        runFor(1);
    }
}

TEST_F(TileFrameTest, ControllerHearsDoneShowMatchedOnceAfterOneSecond)
{
    auto board = ui::View::make(ui::Rect{0, 0, 320, 320});
    const auto frame = TileFrame::create(1, 75);
    board->addSubview(frame);
    frame->setCenter({160, 200});
    const auto controller = std::make_shared<RecordingController>();
    const double start = now();
    frame->showMatched(controller);
    // The alpha on display still starts at 1 although the outline's own alpha is already 0.
    EXPECT_FLOAT_EQ(frame->presentationAlpha(), 1);
    runFor(0.9);
    EXPECT_TRUE(controller->stops.empty());
    EXPECT_GT(frame->presentationAlpha(), 0);
    runFor(0.1);
    // The times are compared exactly, so the call has to carry the time start + 1.0 and not merely
    // come soon after it.
    EXPECT_EQ(controller->stops, (std::vector<double>{start + 1.0}));
    runFor(5);
    EXPECT_EQ(controller->stops.size(), 1u);
    // It stays where it was, transparent, until its owner removes it.
    EXPECT_EQ(frame->superview(), board);
    EXPECT_EQ(frame->center(), (Point{160, 200}));
    EXPECT_EQ(frame->presentationAlpha(), 0);
}

TEST_F(TileFrameTest, AControllerThatWentAwayHearsNothing)
{
    const auto frame = TileFrame::create(1, 75);
    auto controller = std::make_shared<RecordingController>();
    std::weak_ptr<RecordingController> weak = controller;
    frame->showMatched(controller);
    // Drops the only strong reference while the animation is still running. The weak pointer
    // expires only if showMatched kept no strong reference of its own.
    controller.reset();
    EXPECT_TRUE(weak.expired());
    runFor(2); // no call on a gone controller
}

TEST_F(TileFrameTest, ReleaseSubViewsEmptiesTheOutline)
{
    const auto frame = TileFrame::create(7, 30);
    frame->releaseSubViews();
    EXPECT_TRUE(frame->subviews().empty());
    EXPECT_TRUE(frame->checkFilledRow(1, 1)); // the shape itself stays
}

TEST_F(TileFrameTest, DriverSeesTheShapeAndWhetherItIsDragged)
{
    const auto frame = TileFrame::create(13, 40);
    frame->setActivated(true);
    nlohmann::json out;
    frame->describeForDriver(out);
    EXPECT_EQ(out["class"], "TileFrame");
    EXPECT_EQ(out["rows"], 2);
    EXPECT_EQ(out["cols"], 3);
    EXPECT_EQ(out["tileSize"], 40.0);
    EXPECT_EQ(out["activated"], true);
    // Each pair is row then column, listed row by row: choice 13 is "..X" over "XXX", so [0,2]
    // comes first.
    EXPECT_EQ(out["cells"], nlohmann::json::parse("[[0,2],[1,0],[1,1],[1,2]]"));
}

} // namespace
