/*
 * Checks the geometry, ordering and touch delivery of the view tree. A view's centre, bounds and
 * transform determine its frame; hit testing and point conversion go through those same values
 * from parent to child. Subviews are listed from back to front, so later ones are hit first.
 * Recorder views log the touches that a window delivers to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::Transform;
using ui::View;

// Returns the tags from the rearmost subview to the front one, so an expected list reads as the
// drawing order.
std::vector<int> tags(const View& parent)
{
    std::vector<int> out;
    for (const auto& sub : parent.subviews()) out.push_back(sub->tag());
    return out;
}

std::shared_ptr<View> tagged(int tag)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    v->setTag(tag);
    return v;
}

class ViewTreeTest : public testsupport::ManualLoopTest {};

TEST_F(ViewTreeTest, FrameIsBoundingBoxOfTransformedBoundsAndCentreIgnoresTransform)
{
    auto v = View::make(Rect{10, 20, 40, 20});
    EXPECT_EQ(v->center(), (Point{30, 30}));
    // Scaling works about the centre: 40 by 20 becomes 80 by 60, so the origin moves to (30 - 40,
    // 30 - 30) = (-10, 0).
    v->setTransform(Transform::makeScale(2, 3));
    EXPECT_EQ(v->center(), (Point{30, 30}));
    EXPECT_EQ(v->frame(), (Rect{-10, 0, 80, 60}));
    EXPECT_EQ(v->bounds().size, (ui::Size{40, 20}));

    // A frame set under a transform keeps the transform: the bounds take the size it scales to.
    v->setFrame(Rect{0, 0, 100, 30});
    // The requested size is divided by the scale: 100 / 2 = 50 and 30 / 3 = 10.
    EXPECT_EQ(v->bounds().size, (ui::Size{50, 10}));
    EXPECT_EQ(v->center(), (Point{50, 15}));
    EXPECT_EQ(v->frame(), (Rect{0, 0, 100, 30}));

    // This replaces the scale instead of adding to it, so the 50 by 10 bounds turn into a frame of
    // 10 by 50 about the same centre. The angle is a rounded float, hence the tolerances.
    v->setTransform(Transform::makeRotation(static_cast<float>(M_PI / 2)));
    const Rect turned = v->frame();
    EXPECT_NEAR(turned.size.width, 10, 1e-4);
    EXPECT_NEAR(turned.size.height, 50, 1e-4);
    EXPECT_NEAR(turned.midX(), 50, 1e-4);
}

TEST_F(ViewTreeTest, ZOrderAfterEachReordering)
{
    auto parent = View::make(Rect{0, 0, 100, 100});
    auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    EXPECT_EQ(tags(*parent), (std::vector<int>{1, 2, 3}));
    parent->bringSubviewToFront(a);
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 1}));
    parent->sendSubviewToBack(c);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 2, 1}));
    // The new view goes directly behind b, not to the very back: 3, 2, 1 becomes 3, 4, 2, 1.
    parent->insertSubviewBelow(d, b);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 4, 2, 1}));
    // The view leaves its old place before it is put in the new one, so its tag must appear once
    // only.
    parent->insertSubviewAbove(c, a); // moving a present subview
    EXPECT_EQ(tags(*parent), (std::vector<int>{4, 2, 1, 3}));
    parent->insertSubviewBelow(c, d);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 4, 2, 1}));
    b->removeFromSuperview();
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(b->superview(), nullptr);

    // Adding to another parent moves the view; the superview is not owned.
    auto other = View::make();
    other->addSubview(a);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 4}));
    EXPECT_EQ(a->superview(), other);
    // Destroys the parent while a is still held here, so the child's link to it must lapse to
    // null.
    other.reset();
    EXPECT_EQ(a->superview(), nullptr);

    // c is still a subview of parent, so this would close a cycle in the tree.
    EXPECT_THROW(c->addSubview(parent), std::invalid_argument);
}

TEST_F(ViewTreeTest, HitTestingHonoursTransformsHiddenTransparentAndNonInteractiveViews)
{
    auto root = View::make(Rect{0, 0, 320, 480});
    auto back = View::make(Rect{0, 0, 320, 480});
    auto box = View::make(Rect{100, 100, 100, 50});
    auto inner = View::make(Rect{0, 0, 20, 20});
    root->addSubview(back);
    root->addSubview(box);
    box->addSubview(inner);

    // The point is (10, 10) within the box and so inside inner; the next one is (80, 40) within
    // the box, beyond inner's 20 by 20.
    EXPECT_EQ(root->hitTest({110, 110}), inner);
    EXPECT_EQ(root->hitTest({180, 140}), box);
    EXPECT_EQ(root->hitTest({50, 50}), back);

    // Turned a quarter turn about its centre (150, 125), the box covers x 125..175, y 75..175.
    box->setTransform(Transform::makeRotation(static_cast<float>(M_PI / 2)));
    // The point lies below the unturned box, which ended at y 150, so it is hit only if the
    // transform is undone before testing.
    EXPECT_EQ(root->hitTest({150, 170}), box);
    EXPECT_EQ(root->hitTest({110, 110}), back);
    // The inner view's corner (0..20, 0..20 of the box) now lies at the top right.
    EXPECT_EQ(root->hitTest({170, 80}), inner);
    box->setTransform(Transform::identity());

    struct Case {
        const char* what;
        void (*apply)(View&);
    };
    // Each change alone must take the box and its subtree out of hit testing. A zero scale has no
    // inverse, so no point can be mapped into the box.
    const Case cases[] = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"alpha below 0.01", [](View& v) { v.setAlpha(0.005f); }},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
        {"scaled to nothing", [](View& v) { v.setTransform(Transform::makeScale(0, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*box);
        EXPECT_EQ(root->hitTest({110, 110}), back); // the subtree is skipped with the view
        // All four settings are put back whichever was changed, so each case has a single cause.
        box->setHidden(false);
        box->setAlpha(1);
        box->setUserInteractionEnabled(true);
        box->setTransform(Transform::identity());
    }
    // The limit itself still counts as visible: 0.01 is hit, 0.005 above was not.
    box->setAlpha(0.01f);
    EXPECT_EQ(root->hitTest({110, 110}), inner);
}

// A view that records the touches that reach it.
class Recorder : public View {
public:
    using View::View;
    // These overrides do not call the base class, so a touch ends here and is not passed further
    // up.
    void touchesBegan(const ui::Touch& t) override { log.push_back("began " + describe(t)); }
    void touchesMoved(const ui::Touch& t) override { log.push_back("moved " + describe(t)); }
    void touchesEnded(const ui::Touch& t) override { log.push_back("ended " + describe(t)); }
    std::string describe(const ui::Touch& t)
    {
        // The position is relative to this recorder, but the tag is that of the view that was hit;
        // the two differ when a touch has come up the chain. The casts drop fractions.
        const Point p = t.locationInView(this);
        return std::to_string(t.view()->tag()) + " " + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y));
    }
    std::vector<std::string> log;
};

TEST_F(ViewTreeTest, TouchKeepsItsViewThroughALongDragAndGoesToTheNearestAncestorThatTakesIt)
{
    auto window = View::make<ui::Window>(Rect{0, 0, 320, 480});
    auto outline = View::make<Recorder>(Rect{100, 100, 60, 40});
    outline->setTag(7);
    auto cell = View::make(Rect{0, 0, 20, 20}); // takes no touches of its own
    // Hit testing skips the cell, so the outline beneath it becomes the touch's view and the log
    // shows tag 7.
    cell->setUserInteractionEnabled(false);
    auto tile = View::make(Rect{0, 0, 50, 50}); // a plain view: its touches go up the chain
    tile->setTag(3);
    auto board = View::make<Recorder>(Rect{0, 0, 320, 480});
    board->setTag(1);
    window->addSubview(board);
    board->addSubview(tile);
    board->addSubview(outline);
    outline->addSubview(cell);

    window->touchBegan({105, 105}); // on the cell: delivered to the outline
    // Twenty moves, from 110 to 300 in steps of 10, which with the beginning and the end make 22
    // entries. They all lie far below the outline, yet must still go to it.
    for (int x = 110; x <= 300; x += 10) window->touchMoved({static_cast<float>(x), 400});
    window->touchEnded({300, 400});
    ASSERT_EQ(outline->log.size(), 22u);
    EXPECT_EQ(outline->log.front(), "began 7 5,5");
    // (300, 400) less the outline's origin (100, 100); positions outside its bounds are not
    // clamped.
    EXPECT_EQ(outline->log.back(), "ended 7 200,300");
    EXPECT_TRUE(board->log.empty());

    // A touch on the plain tile reaches the board, the tile still being the touch's view.
    window->touchBegan({10, 10});
    window->touchEnded({200, 200});
    EXPECT_EQ(board->log, (std::vector<std::string>{"began 3 10,10", "ended 3 200,200"}));
    EXPECT_EQ(window->activeTouch(), nullptr);
}

TEST_F(ViewTreeTest, PointConversionThroughScaledAndScrolledViews)
{
    auto root = View::make(Rect{0, 0, 320, 480});
    auto scaled = View::make(Rect{100, 100, 100, 100});
    scaled->setTransform(Transform::makeScale(2, 2));
    auto scrolled = View::make(Rect{0, 0, 50, 50});
    // A bounds origin of y 30 scrolls the content: the view's top edge shows its local y 30.
    scrolled->setBounds(Rect{0, 30, 50, 50});
    root->addSubview(scaled);
    scaled->addSubview(scrolled);
    // The scaled view spans 50..250; its local (10, 10) lies at (70, 70) in the root.
    EXPECT_EQ(scaled->convertPoint({10, 10}, nullptr), (Point{70, 70}));
    // Going down, the scale is undone about the centre 150: (70 - 150) / 2 + 50 = 10. The scroll
    // offset then adds 30 to y, giving (10, 40). With no window here, nullptr stands for the
    // root's coordinates.
    EXPECT_EQ(scrolled->convertPointFrom({70, 70}, nullptr), (Point{10, 40}));
    EXPECT_EQ(root->convertPoint({70, 70}, scrolled.get()), (Point{10, 40}));
}

} // namespace
