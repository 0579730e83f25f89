/*
 * Checks which rectangles of a window are marked for redrawing when views change, move over time
 * or stay as they are. The fixture builds a window with one view of each kind; a test makes a
 * change and then takes the marked rectangles, in window coordinates, out of the window. Property
 * changes mark by themselves, while animations, page curls and turning indicators are marked by
 * markMovingViews, called once per frame, which also reports whether anything is still moving. The
 * last test works on the region of rectangles alone, without views.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/media/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/DamageRegion.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"

namespace {

using ui::Rect;
using ui::View;

// Text for failure messages, because sameRects says no more than that two lists differ.
std::string describe(const std::vector<Rect>& rects)
{
    std::string text;
    for (const Rect& r : rects)
        text += "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) + ", " +
                std::to_string(r.size.height) + ") ";
    return text.empty() ? "nothing" : text;
}

// Compares the lists without regard to order, edge by edge, allowing a thousandth of a point for
// rounding. Both come by value because they are sorted here. The sizes must be compared before the
// loop, which uses the length of a to index b.
bool sameRects(std::vector<Rect> a, std::vector<Rect> b)
{
    auto order = [](const Rect& x, const Rect& y) {
        return std::tie(x.origin.x, x.origin.y, x.size.width, x.size.height) < std::tie(y.origin.x, y.origin.y, y.size.width, y.size.height);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Rect& x = a[i];
        const Rect& y = b[i];
        if (std::fabs(x.minX() - y.minX()) > 1e-3f || std::fabs(x.minY() - y.minY()) > 1e-3f || std::fabs(x.maxX() - y.maxX()) > 1e-3f ||
            std::fabs(x.maxY() - y.maxY()) > 1e-3f)
            return false;
    }
    return true;
}

// A window of 320 x 480 points holding a container at (20, 30) with one view of each kind.
class DamageTest : public testsupport::ManualLoopTest {
public: // the table's changes reach in
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        window = View::make<ui::Window>(Rect(0, 0, 320, 480));
        container = View::make(Rect(20, 30, 200, 200));
        plain = View::make(Rect(10, 10, 40, 20)); // (30, 40, 40, 20) in the window
        label = View::make<ui::Label>(Rect(10, 50, 100, 40)); // (30, 80, 100, 40)
        label->setText("12.3");
        image = View::make<ui::ImageView>(Rect(120, 10, 30, 30)); // (140, 40, 30, 30)
        button = View::make<ui::Button>(Rect(10, 100, 80, 40)); // (30, 130, 80, 40)
        button->setTitle("Play", ui::ControlState::Normal);
        scroll = View::make<ui::ScrollView>(Rect(0, 300, 100, 100));
        scroll->setContentSize({100, 400});
        content = View::make(Rect(0, 0, 100, 400));
        scroll->addSubview(content);
        for (auto view : std::vector<std::shared_ptr<View>>{plain, label, image, button}) container->addSubview(view);
        window->addSubview(container);
        window->addSubview(scroll);
        // Building the tree marks areas too. They are thrown away here, so a test sees nothing but
        // the effect of its own changes.
        window->takeDamage();
    }

    // Takes the damage out of the window, so a second call without a change in between returns an
    // empty list.
    std::vector<Rect> marked() { return window->takeDamage().rects(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<View> container, plain, content;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::ScrollView> scroll;
};

TEST_F(DamageTest, APropertyChangeMarksExactlyTheViewsRectangleAndItsOldOneAfterAMove)
{
    struct Case {
        const char* what;
        // The fixture is passed in because the views are built anew for each case; view pointers
        // captured while the table is made would refer to the old tree.
        std::function<void(DamageTest&)> change;
        std::vector<Rect> expected;
    };
    const Rect plainArea{30, 40, 40, 20};
    // Expected areas are the view's frame moved by the container's origin (20, 30). A new frame at
    // (100, 10) lands at (120, 40), clear of the old place, so two boxes remain. Shrinking the
    // bounds keeps the centre, so the new area lies inside the old one. Doubling about the centre
    // turns (30, 40, 40, 20) into (10, 30, 80, 40), which covers the old area; in both cases one
    // box is enough.
    const std::vector<Case> cases = {
        {"frame", [](DamageTest& t) { t.plain->setFrame({100, 10, 40, 20}); }, {plainArea, {120, 40, 40, 20}}},
        {"center", [](DamageTest& t) { t.plain->setCenter({30, 60}); }, {plainArea, {30, 80, 40, 20}}},
        {"bounds size", [](DamageTest& t) { t.plain->setBounds({0, 0, 20, 10}); }, {plainArea}},
        {"transform", [](DamageTest& t) { t.plain->setTransform(ui::Transform::makeScale(2, 2)); }, {{10, 30, 80, 40}}},
        {"alpha", [](DamageTest& t) { t.plain->setAlpha(0.5f); }, {plainArea}},
        {"hidden", [](DamageTest& t) { t.plain->setHidden(true); }, {plainArea}},
        {"background colour", [](DamageTest& t) { t.plain->setBackgroundColor(ui::Color::red()); }, {plainArea}},
        {"clips to bounds", [](DamageTest& t) { t.plain->setClipsToBounds(true); }, {plainArea}},
        {"image", [](DamageTest& t) { t.image->setImage(std::make_shared<media::Image>("a", std::vector<media::ImageFile>{{"/nowhere/a.png", 8, 8, 1}})); },
         {{140, 40, 30, 30}}},
        {"content mode", [](DamageTest& t) { t.image->setContentMode(ui::ContentMode::ScaleAspectFit); }, {{140, 40, 30, 30}}},
        {"text", [](DamageTest& t) { t.label->setText("12.2"); }, {{30, 80, 100, 40}}},
        {"text colour", [](DamageTest& t) { t.label->setTextColor(ui::Color::red()); }, {{30, 80, 100, 40}}},
        {"alignment", [](DamageTest& t) { t.label->setTextAlignment(ui::TextAlignment::Right); }, {{30, 80, 100, 40}}},
        {"button title", [](DamageTest& t) { t.button->setTitle("Stop", ui::ControlState::Normal); }, {{30, 130, 80, 40}}},
        {"button pressed", [](DamageTest& t) { t.button->setHighlighted(true); }, {{30, 130, 80, 40}}},
        {"button disabled", [](DamageTest& t) { t.button->setEnabled(false); }, {{30, 130, 80, 40}}},
        {"subview added",
         [](DamageTest& t) { t.container->addSubview(View::make(Rect(5, 5, 10, 10))); },
         {{25, 35, 10, 10}}},
        {"subview removed", [](DamageTest& t) { t.plain->removeFromSuperview(); }, {plainArea}},
        {"brought to front", [](DamageTest& t) { t.container->bringSubviewToFront(t.plain); }, {plainArea}},
        {"container moved with its subviews",
         [](DamageTest& t) { t.container->setCenter({120, 230}); },
         {{20, 30, 200, 300}}}, // the old and new places overlap: one box
        {"nested transforms",
         [](DamageTest& t) {
             ui::performWithoutAnimation([&] { t.container->setTransform(ui::Transform::makeScale(0.5f, 0.5f)); });
             // Drops what the container's own change marked, so the case measures just the
             // subview.
             t.window->takeDamage();
             // Each distance to the centre is halved: x is 120 - (120 - 30) / 2 = 75, y is 130 -
             // (130 - 40) / 2 = 85, and the size becomes 20 x 10.
             t.plain->setAlpha(0.5f); // (10, 10) of a container halved about its centre (120, 130)
         },
         {{75, 85, 20, 10}}},
        {"scroll view content offset", [](DamageTest& t) { t.scroll->setContentOffset({0, 50}); }, {{0, 300, 100, 100}}},
        {"content inside a scroll view, cut to it", [](DamageTest& t) { t.content->setAlpha(0.5f); }, {{0, 300, 100, 100}}},
    };
    for (const auto& c : cases) {
        // Starts from a new tree without damage, so the changes of earlier cases do not add up.
        SetUp();
        c.change(*this);
        const auto got = marked();
        EXPECT_TRUE(sameRects(got, c.expected)) << c.what << ": marked " << describe(got) << "expected " << describe(c.expected);
        TearDown();
    }
}

TEST_F(DamageTest, AnUnchangedTreeMarksNothing)
{
    EXPECT_TRUE(marked().empty()) << "after the set-up";
    EXPECT_FALSE(window->markMovingViews(now()));
    // From here each setter gets the value the view already holds; a setter that marked without
    // comparing first would show up at the end.
    plain->setFrame(plain->frame());
    plain->setAlpha(1);
    plain->setHidden(false);
    plain->setTransform(ui::Transform{});
    label->setText("12.3");
    label->setTextColor(label->textColor());
    button->setTitle("Play", ui::ControlState::Normal);
    button->setHighlighted(false);
    scroll->setContentOffset({0, 0});
    // Returns false because the offset is held at 0 and so does not change; nothing is marked
    // either.
    EXPECT_FALSE(scroll->scrollBy({0, -10})) << "already at the top";
    EXPECT_TRUE(marked().empty()) << describe(window->damage().rects());
}

TEST_F(DamageTest, NothingIsMarkedForViewsNoOneSees)
{
    auto hidden = View::make(Rect(0, 0, 50, 50));
    hidden->setHidden(true);
    auto inside = View::make<ui::Label>(Rect(0, 0, 50, 50));
    hidden->addSubview(inside);
    window->addSubview(hidden);
    // Clears whatever adding the hidden view may have marked, leaving only the changes made inside
    // it.
    marked();
    // The label is not hidden itself; its superview is, so marking has to look further up than the
    // view that changed.
    inside->setText("unseen");
    inside->setAlpha(0.3f);
    EXPECT_TRUE(marked().empty()) << "inside a hidden view";

    auto loose = View::make<ui::Label>(Rect(0, 0, 50, 50));
    loose->setText("in no window");
    EXPECT_TRUE(marked().empty());
}

TEST_F(DamageTest, AnAnimationMarksWhereItIsAndWasEachFrameUntilItRests)
{
    ui::animate(1.0, ui::AnimationCurve::Linear, [&] { plain->setCenter({130, 20}); });
    // The frame drawn as it starts.
    EXPECT_TRUE(window->markMovingViews(now()));
    // The model centre is already at the far end, but only the starting place is marked, because
    // that is where the view is drawn.
    EXPECT_TRUE(sameRects(marked(), {{30, 40, 40, 20}}));
    Rect previous{30, 40, 40, 20};
    for (int frame = 1; frame <= 10; ++frame) {
        // The last frame comes just after the end.
        clock->advance(frame < 10 ? 0.1 : 0.1001);
        // On the last frame this returns false and yet marks: the step from the previous place to
        // the final one still has to be drawn.
        const bool moving = window->markMovingViews(now());
        // The view travels 100 points in one second, 10 per frame. In frame 3 it is at x 60 and
        // was at 50, so the marked box is (50, 40, 50, 20): the old place must be repainted along
        // with the new one.
        const Rect here{frame < 10 ? 30 + 10.0f * static_cast<float>(frame) : 130, 40, 40, 20};
        const auto got = marked();
        EXPECT_TRUE(sameRects(got, {ui::unionRect(previous, here)})) << "frame " << frame << ": " << describe(got);
        EXPECT_EQ(moving, frame < 10) << "frame " << frame;
        previous = here;
    }
    clock->advance(0.1);
    EXPECT_FALSE(window->markMovingViews(now()));
    EXPECT_TRUE(marked().empty()) << "at rest";
}

TEST_F(DamageTest, PageCurlsAndTurningIndicatorsMarkTheirWholeAreaEachFrame)
{
    ui::transition(container, ui::TransitionKind::CurlUp, 1.0, [&] { plain->removeFromSuperview(); });
    auto spinner = View::make<ui::ActivityIndicatorView>(Rect(250, 20, 20, 20));
    window->addSubview(spinner);
    spinner->startAnimating();
    // Removes what starting the curl and the indicator marked, so the loop sees the marks made per
    // frame.
    marked();
    for (int frame = 0; frame < 3; ++frame) {
        clock->advance(0.1);
        EXPECT_TRUE(window->markMovingViews(now()));
        // Neither view changes its place, but what is drawn inside it does, so the same two full
        // areas return in each frame. They do not touch, since the container ends at x 220 and the
        // indicator begins at 250.
        EXPECT_TRUE(sameRects(marked(), {{20, 30, 200, 200}, {250, 20, 20, 20}})) << "frame " << frame;
    }
    spinner->stopAnimating();
    // With the 0.3 s of the loop this passes the curl's planned end at 1 s.
    runFor(1.0);
    // The first call after the end may still mark the final picture. That is taken away before the
    // check that everything rests.
    window->markMovingViews(now());
    marked();
    clock->advance(0.1);
    EXPECT_FALSE(window->markMovingViews(now()));
    EXPECT_TRUE(marked().empty());
}

TEST(DamageRegionTest, OverlappingRectanglesMergeAndTooManyBecomeOne)
{
    ui::DamageRegion region;
    region.add({0, 0, 10, 10});
    region.add({20, 0, 10, 10});
    EXPECT_EQ(region.rects().size(), 2u);
    // Spans x 5 to 25 and so touches both 0 to 10 and 20 to 30. The joint box runs from 0 to 30
    // and keeps the height of 10.
    region.add({5, 5, 20, 2}); // meets both: one box of all three
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0], (Rect{0, 0, 30, 10}));
    region.add({2, 2, 3, 3});
    EXPECT_EQ(region.rects().size(), 1u) << "inside what is held";
    // A rectangle of no width covers nothing and is ignored, whatever its height.
    region.add({0, 0, 0, 5});
    EXPECT_EQ(region.rects().size(), 1u) << "empty";

    ui::DamageRegion many;
    // Runs up to and including kMaxRects, so it adds one more than the limit. The squares are 10
    // wide and 20 apart, so none merge by overlap and the limit alone brings them down to one box.
    for (int i = 0; i <= static_cast<int>(ui::DamageRegion::kMaxRects); ++i)
        many.add({static_cast<float>(i) * 20, 0, 10, 10});
    ASSERT_EQ(many.rects().size(), 1u);
    // The last square starts at kMaxRects * 20 and is 10 wide, which gives the right edge of the
    // box around them all.
    EXPECT_EQ(many.rects()[0], (Rect{0, 0, 20.0f * ui::DamageRegion::kMaxRects + 10, 10}));
}

} // namespace
