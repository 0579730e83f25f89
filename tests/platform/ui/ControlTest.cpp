/*
 * Places controls in a window of 320 x 480 points and sends touches and wheel turns to the window
 * by coordinates, so hit testing, tracking and actions are exercised together with the control's
 * own state. The helpers play a complete touch: began, moved, ended. Button states and the
 * activity indicator are checked on bare objects without a window, because they depend on nothing
 * around them. The last test reads the JSON description that a view gives of itself to the driver.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"

namespace {

using ui::ControlState;
using ui::Rect;
using ui::View;

class ControlTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        window = View::make<ui::Window>(Rect{0, 0, 320, 480});
    }
    // A drag of no length, so a tap also sends a move between its beginning and its end.
    void tap(float x, float y) { drag(x, y, x, y); }
    // The one move goes to the middle of the path and the end point arrives with touchEnded alone,
    // so a control has to take its final position from there.
    void drag(float x0, float y0, float x1, float y1)
    {
        window->touchBegan({x0, y0});
        window->touchMoved({(x0 + x1) / 2, (y0 + y1) / 2});
        window->touchEnded({x1, y1});
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(ControlTest, ButtonSendsTouchUpInsideWithinTheSlopAndHighlightsWhileTracking)
{
    auto button = View::make<ui::Button>(Rect{100, 100, 80, 40});
    window->addSubview(button);
    int clicks = 0;
    button->addAction([&] { ++clicks; });

    window->touchBegan({110, 110});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), ControlState::Highlighted);
    // The right edge is at 100 + 80 = 180. This move and the next place the limit of the slop
    // between 60 and 120 points beyond the edge, without fixing its exact size.
    window->touchMoved({300, 110}); // 120 points beyond the right edge: outside the slop
    EXPECT_FALSE(button->isHighlighted());
    window->touchMoved({240, 110}); // 60 beyond: still near
    EXPECT_TRUE(button->isHighlighted());
    window->touchEnded({240, 110});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());

    // The button ends at y 140, so the finger lifts 160 points below it and no click is counted.
    drag(110, 110, 110, 300); // lifted far below
    EXPECT_EQ(clicks, 1);

    // Disabled: hit testing passes over it, so the touch goes to what lies behind.
    button->setEnabled(false);
    EXPECT_EQ(window->hitTest({110, 110}), window);
    tap(110, 110);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), ControlState::Disabled);
}

TEST_F(ControlTest, ButtonStatesFallBackToNormal)
{
    ui::Button button;
    EXPECT_EQ(button.currentTitle(), "");
    EXPECT_FALSE(button.hasTitle());
    EXPECT_EQ(button.currentTitleColor(), ui::Color::white());
    button.setTitle("Play", ControlState::Normal);
    button.setTitle("Pressed", ControlState::Highlighted);
    button.setTitleColor(ui::Color::red(), ControlState::Disabled);
    EXPECT_EQ(button.titleForState(ControlState::Selected), "Play");
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "Pressed");
    button.setHighlighted(false);
    // Disabled has a colour of its own but no title, so the two fall back separately: the title is
    // the normal "Play", the colour is red.
    button.setEnabled(false);
    EXPECT_EQ(button.currentTitle(), "Play");
    EXPECT_EQ(button.currentTitleColor(), ui::Color::red());
    button.titleLabel()->setFont(ui::Font::systemFont(20).fontWithSize(16));
    EXPECT_EQ(button.titleLabel()->font().pointSize(), 16);
}

TEST_F(ControlTest, LabelsAndImageViewsTakeNoTouchesOfTheirOwn)
{
    auto panel = View::make(Rect{0, 0, 200, 200});
    panel->addSubview(View::make<ui::Label>(Rect{0, 0, 100, 100}));
    panel->addSubview(View::make<ui::ImageView>(Rect{100, 0, 100, 100}));
    window->addSubview(panel);
    // Both points lie on a child of the panel, yet the answer is the panel: the children step
    // aside and do not block what holds them.
    EXPECT_EQ(window->hitTest({50, 50}), panel);
    EXPECT_EQ(window->hitTest({150, 50}), panel);
}

TEST_F(ControlTest, ScrollViewDragsItsContentWithinTheContentSize)
{
    auto scroll = View::make<ui::ScrollView>(Rect{0, 50, 320, 400});
    scroll->setContentSize({320, 2160});
    auto row = View::make(Rect{0, 0, 320, 60});
    scroll->addSubview(row);
    window->addSubview(scroll);

    window->touchBegan({100, 400}); // on the row: it takes no touch itself, the scroll view drags
    // The finger moves up by 100 and the offset grows by the same 100; nothing of the way is lost
    // to recognising the drag.
    window->touchMoved({100, 300});
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset().y, 100);
    window->touchEnded({100, 100});
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset().y, 300);
    // The content moved: the point now shows row 300 + 50 points further down.
    EXPECT_EQ(scroll->convertPointFrom({10, 60}, nullptr).y, 310);

    // Asks for 360 points back from an offset of 300, which would be -60; the offset stops at 0.
    drag(100, 100, 100, 460);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // Ten drags of 380 points ask for 3800, more than there is. The largest offset is the content
    // height less the view's own height, 2160 - 400 = 1760.
    for (int i = 0; i < 10; ++i) drag(100, 440, 100, 60);
    EXPECT_EQ(scroll->contentOffset().y, 2160 - 400);
}

// A scroll view inside a scroll view: the wheel moves the nearest one under the pointer, and the
// outer one once the inner one is at its end; never past the content.
TEST_F(ControlTest, TheMouseWheelScrollsTheScrollViewUnderThePointerWithinItsContent)
{
    // The outer view can scroll by 1000 - 400 = 600 points and the inner one by 300 - 200 = 100;
    // these are the limits in the table.
    auto outer = View::make<ui::ScrollView>(Rect{0, 50, 320, 400});
    outer->setContentSize({320, 1000});
    auto inner = View::make<ui::ScrollView>(Rect{0, 0, 320, 200});
    inner->setContentSize({320, 300});
    auto row = View::make(Rect{0, 0, 320, 60});
    inner->addSubview(row);
    outer->addSubview(inner);
    window->addSubview(outer);
    auto banner = View::make(Rect{0, 0, 320, 50});
    window->addSubview(banner);

    struct Step {
        ui::Point at;
        float dy;
        bool scrolled;
        float innerY, outerY;
    };
    // The steps build on each other: each starts from the offsets the one before left, so their
    // order matters. In the fourth, 200 points are asked for and the inner view has room for 100;
    // the rest is not passed on, and the outer view moves only with the next turn of the wheel.
    const Step steps[] = {
        {{100, 60}, 40, true, 40, 0},      // over the row in the inner view
        {{100, 60}, -80, true, 0, 0},      // back up, stopped at the top
        {{100, 60}, -40, false, 0, 0},     // at the top already: nothing moves
        {{100, 60}, 200, true, 100, 0},    // to the inner view's end
        {{100, 60}, 40, true, 100, 40},    // then the outer view takes the wheel
        {{100, 400}, 2000, true, 100, 600}, // not past the outer content
        {{100, 20}, 40, false, 100, 600},  // over the banner: no scroll view there
        {{100, 500}, 40, false, 100, 600}, // outside every view
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.at.y) + " by " + std::to_string(step.dy));
        EXPECT_EQ(window->scrollWheel(step.at, {0, step.dy}), step.scrolled);
        EXPECT_EQ(inner->contentOffset().y, step.innerY);
        EXPECT_EQ(outer->contentOffset().y, step.outerY);
    }

    // The outer view stands at its end, 600, so a turn of -40 would have room to move it; the
    // refusal can only come from the switch.
    outer->setScrollEnabled(false);
    EXPECT_FALSE(window->scrollWheel({100, 400}, {0, -40})) << "a scroll view that does not scroll ignores the wheel";
    EXPECT_EQ(outer->contentOffset().y, 600);
}

TEST_F(ControlTest, ActivityIndicatorHidesWhenStopped)
{
    // A new indicator is hidden before any call; from there visibility follows start and stop.
    ui::ActivityIndicatorView busy;
    EXPECT_TRUE(busy.isHidden());
    busy.startAnimating();
    EXPECT_TRUE(busy.isAnimating());
    EXPECT_FALSE(busy.isHidden());
    busy.stopAnimating();
    EXPECT_FALSE(busy.isAnimating());
    EXPECT_TRUE(busy.isHidden());
}

TEST_F(ControlTest, NavigationBarLeftButtonRunsItsAction)
{
    auto bar = View::make<ui::NavigationBar>(Rect{0, 0, 320, 44});
    auto item = std::make_shared<ui::NavigationItem>("Awards");
    bar->pushNavigationItem(item);
    window->addSubview(bar);
    int backs = 0;
    tap(20, 22); // no button yet
    // Set after the item was pushed, so the bar has to pick up changes to an item it already
    // shows.
    item->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>("Menu", ui::BarButtonItemStyle::Bordered, [&] { ++backs; }), true);
    item->leftBarButtonItem()->setTintColor(ui::Color::white());
    // The frame is asked for instead of assumed. The bar lies at the window's origin, so its
    // coordinates can be used directly for the tap.
    const Rect left = bar->leftItemFrame();
    EXPECT_GT(left.size.width, 0);
    tap(left.midX(), left.midY());
    EXPECT_EQ(backs, 1);
    tap(300, 22); // elsewhere on the bar
    EXPECT_EQ(backs, 1);
}

TEST_F(ControlTest, DriverDescriptionGivesClassTextAndPlaceInTheWindow)
{
    auto panel = View::make(Rect{50, 100, 200, 100});
    panel->setTransform(ui::Transform::makeScale(2, 2)); // spans -50..350 x 50..250
    auto label = View::make<ui::Label>(Rect{10, 10, 20, 10});
    label->setText("Score");
    label->setOutletName("scoreLabel");
    panel->addSubview(label);
    window->addSubview(panel);
    nlohmann::json out;
    label->describeForDriver(out);
    EXPECT_EQ(out["class"], "Label");
    EXPECT_EQ(out["outlet"], "scoreLabel");
    EXPECT_EQ(out["text"], "Score");
    EXPECT_EQ(out["frame"], (nlohmann::json{10, 10, 20, 10}));
    // "frame" stays in the panel's coordinates, while "windowFrame" includes the scale: the
    // panel's corner is at (-50, 50), the label's offset of 10 becomes 20, and its size of 20 x 10
    // becomes 40 x 20.
    EXPECT_EQ(out["windowFrame"], (nlohmann::json{-50 + 20, 50 + 20, 40, 20}));
}

} // namespace
