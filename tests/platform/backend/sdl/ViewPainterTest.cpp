/*
 * Draws small trees of views into a software canvas and reads single pixels to check how the
 * painter treats position, alpha, transforms, clipping, hiding, animations and page curls. A test
 * builds a window, adds plain coloured squares, draws, and compares pixels chosen well inside or
 * outside the expected shapes. Where time matters, runFor moves the fixture's clock between draws.
 * Each call of draw gives a new canvas, so earlier pictures stay available for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DrawingTestSupport.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"

namespace {

using sdltest::Rgba;
using ui::Rect;
using ui::View;

Rgba at(const sdl::SoftwareCanvas& canvas, int x, int y) { return sdltest::rgba(canvas.pixel(x, y)); }

std::shared_ptr<View> square(const Rect& frame, ui::Color color)
{
    auto view = View::make(frame);
    view->setBackgroundColor(color);
    return view;
}

class ViewPainterTest : public sdltest::DrawingTest {};

// A class the painter has never heard of: it draws its left half through the canvas.
class HalfFilled : public View {
public:
    using View::View;
    void drawContent(ui::Canvas& canvas) const override
    {
        // Uses its own bounds and full green only. Place and alpha are left to the painter, which
        // is what the test checks.
        canvas.fillRect({bounds().minX(), bounds().minY(), bounds().size.width / 2, bounds().size.height}, ui::Color::green());
    }
};

TEST_F(ViewPainterTest, AViewClassDrawsItselfInItsOwnCoordinatesWithTheAlphaItIsShownWith)
{
    auto w = window(100, 100);
    // The outer view has no background of its own and only passes on its alpha and its origin. The
    // inner view therefore covers 20 to 60 in the window, its green half 20 to 40.
    auto outer = View::make(Rect{10, 10, 80, 80});
    outer->setAlpha(0.5f);
    auto half = View::make<HalfFilled>(Rect{10, 10, 40, 40});
    half->setBackgroundColor(ui::Color::red());
    outer->addSubview(half);
    w->addSubview(outer);
    const auto canvas = draw(*w);

    // Its content lies over its background: green on the left half, red on the right.
    const Rgba left = at(*canvas, 25, 40), right = at(*canvas, 55, 40);
    EXPECT_NEAR(left.g, 128, 3) << "half green over the red, itself half over black";
    EXPECT_NEAR(left.r, 64, 3);
    EXPECT_NEAR(right.r, 128, 3);
    EXPECT_EQ(right.g, 0);
    EXPECT_EQ(at(*canvas, 15, 40).g, 0) << "outside the view";
}

TEST_F(ViewPainterTest, RotatedAndFadedViewIsDrawnRotatedAndFaded)
{
    auto w = window(200, 200);
    auto red = square({80, 80, 40, 40}, ui::Color::red());
    // A turn of 45 degrees about the centre (100, 100) gives a diamond with half diagonals of 20 *
    // sqrt(2), about 28.3.
    red->setTransform(ui::Transform::makeRotation(std::numbers::pi_v<float> / 4));
    red->setAlpha(0.5f);
    w->addSubview(red);
    const auto canvas = draw(*w);

    const Rgba centre = at(*canvas, 100, 100);
    EXPECT_NEAR(centre.r, 128, 3) << "half red over black";
    EXPECT_EQ(centre.g, 0);
    // The diamond reaches 28 points from the centre along the axes, the square only 20.
    EXPECT_NEAR(at(*canvas, 100, 75).r, 128, 3) << "inside the turned shape, outside the upright one";
    EXPECT_NEAR(at(*canvas, 125, 100).r, 128, 3);
    // The upright square's corners lie outside the diamond.
    EXPECT_EQ(at(*canvas, 83, 83).r, 0);
    // This point is 17 + 17 = 34 from the centre when both axes are added. The diamond ends at
    // 28.3 by that measure.
    EXPECT_EQ(at(*canvas, 117, 117).r, 0);
}

TEST_F(ViewPainterTest, TransformsComposeDownTheTreeAboutEachCentre)
{
    auto w = window(400, 400);
    // A parent turned a quarter and halved; its child sits in its top right corner.
    auto parent = square({150, 150, 100, 100}, ui::Color::blue());
    // The scale is the same on both axes, so scaling and turning could be swapped without changing
    // the result.
    parent->setTransform(ui::Transform::makeScale(0.5f, 0.5f).concat(ui::Transform::makeRotation(std::numbers::pi_v<float> / 2)));
    parent->addSubview(square({80, 0, 20, 20}, ui::Color::red()));
    w->addSubview(parent);
    const auto canvas = draw(*w);

    // The child's centre (40, -40) from the parent's centre, halved and turned a quarter
    // clockwise (y points down): (20, 20) from (200, 200).
    EXPECT_EQ(at(*canvas, 220, 220).r, 255);
    EXPECT_EQ(at(*canvas, 220, 180).r, 0) << "where it would be unturned";
    EXPECT_EQ(at(*canvas, 240, 160).r, 0) << "where it would be unturned and full size";
    // Halved about its centre, the parent covers 175 to 225.
    EXPECT_EQ(at(*canvas, 190, 190).b, 255) << "the parent, halved";
    EXPECT_EQ(at(*canvas, 160, 160).b, 0) << "outside the halved parent";
}

TEST_F(ViewPainterTest, RunningAnimationsAreDrawnAtTheirPresentationValues)
{
    auto w = window(300, 100);
    auto view = square({0, 40, 20, 20}, ui::Color::green());
    w->addSubview(view);
    ui::animate(1.0, ui::AnimationCurve::Linear, [&] {
        view->setCenter({250, 50});
        view->setAlpha(0);
    });
    // Half way from centre x 10 to 250 is 130, where the view is drawn at half alpha. The model
    // values already hold the final place and alpha, so a painter that read them would draw
    // nothing here.
    runFor(0.5);
    const auto canvas = draw(*w);
    EXPECT_NEAR(at(*canvas, 130, 50).g, 128, 4) << "half way and half faded";
    EXPECT_EQ(at(*canvas, 250, 50).g, 0) << "not yet at its model place";
    // Makes 1.1 s in all, past the end of the animation.
    runFor(0.6);
    EXPECT_EQ(at(*draw(*w), 250, 50).g, 0) << "faded out at the end";
}

TEST_F(ViewPainterTest, ScrollViewsClipToTheirBoundsAndApplyTheContentOffset)
{
    auto w = window(200, 200);
    auto scroll = View::make<ui::ScrollView>(Rect(50, 50, 100, 100));
    scroll->setContentSize({100, 300});
    scroll->addSubview(square({0, 0, 100, 300}, ui::Color::red()));
    scroll->addSubview(square({0, 120, 100, 20}, ui::Color::green()));
    // Content at y shows at 50 + y - 100 in the window, so the green bar from 120 to 140 appears
    // from 70 to 90.
    scroll->setContentOffset({0, 100});
    w->addSubview(scroll);
    const auto canvas = draw(*w);

    EXPECT_EQ(at(*canvas, 100, 60).r, 255) << "content inside the scroll view";
    EXPECT_EQ(at(*canvas, 100, 75).g, 255) << "content 120 down shows 20 down from the top";
    EXPECT_EQ(at(*canvas, 100, 160).r, 0) << "content below the scroll view is clipped";
    EXPECT_EQ(at(*canvas, 100, 40).r, 0) << "content above the scroll view is clipped";

    // Any view may clip; others let their subviews spill out.
    auto plain = square({0, 0, 40, 40}, ui::Color::blue());
    // Covers x from 30 to 50, ten points past its parent's edge at 40. The pixel at 45 shows
    // whether that part is cut.
    plain->addSubview(square({30, 0, 20, 20}, ui::Color::green()));
    w->addSubview(plain);
    EXPECT_EQ(at(*draw(*w), 45, 5).g, 255) << "drawn beyond an unclipped parent";
    plain->setClipsToBounds(true);
    EXPECT_EQ(at(*draw(*w), 45, 5).g, 0) << "cut at a clipping parent's bounds";
}

TEST_F(ViewPainterTest, HiddenAndTransparentViewsAreSkippedWithTheirSubviews)
{
    auto w = window(100, 100);
    auto hidden = square({0, 0, 50, 50}, ui::Color::red());
    hidden->addSubview(square({0, 0, 10, 10}, ui::Color::green()));
    hidden->setHidden(true);
    auto clear = square({50, 50, 50, 50}, ui::Color::red());
    clear->addSubview(square({0, 0, 10, 10}, ui::Color::green()));
    clear->setAlpha(0);
    w->addSubview(hidden);
    w->addSubview(clear);
    const auto canvas = draw(*w);
    // The first and third points lie on the green subviews, the other two on the red views
    // themselves. The subviews are neither hidden nor clear, so they can vanish only with their
    // parents.
    for (const auto& [x, y] : {std::pair{5, 5}, {25, 25}, {55, 55}, {75, 75}}) {
        const Rgba p = at(*canvas, x, y);
        EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
    }
}

TEST_F(ViewPainterTest, PageCurlShowsTheOldPageFoldingAwayFromTheBottomRight)
{
    auto w = window(200, 300);
    auto container = View::make(Rect(0, 0, 200, 300));
    container->addSubview(square({0, 0, 200, 300}, ui::Color::red()));
    w->addSubview(container);
    // The block swaps the red page for the green one. Red has left the tree from then on, so the
    // red seen below comes from the transition's picture of the old page.
    ui::transition(container, ui::TransitionKind::CurlUp, 1.0, [&] {
        container->subviews().front()->removeFromSuperview();
        container->addSubview(square({0, 0, 200, 300}, ui::Color::green()));
    });

    const auto start = draw(*w);
    EXPECT_EQ(at(*start, 195, 295).r, 255) << "at the start the old page lies whole";
    EXPECT_TRUE(ui::hasRunningAnimations());

    runFor(0.5);
    const auto middle = draw(*w);
    EXPECT_GT(at(*middle, 195, 295).g, 100) << "the new page shows at the bottom right";
    EXPECT_EQ(at(*middle, 195, 295).r, 0);
    EXPECT_GT(at(*middle, 5, 5).r, 200) << "the old page still lies at the top left";
    // Half way along the diagonal the fold passes the middle; just beyond it the turned-over
    // flap shows the old page's back, paler than its face.
    const Rgba flap = at(*middle, 90, 130);
    EXPECT_GT(flap.g, 60) << "the back of the page is pale";
    // The red page has no green of its own, so the green part shows a paler back, and red still
    // above green tells the flap from the new page.
    EXPECT_GT(flap.r, flap.g);

    runFor(0.6);
    EXPECT_FALSE(ui::hasRunningAnimations());
    const auto end = draw(*w);
    EXPECT_EQ(at(*end, 5, 5).g, 255) << "at the end only the new page";
    EXPECT_EQ(at(*end, 195, 295).g, 255);
}

TEST_F(ViewPainterTest, AlertsDrawAsPanelsOverADimmedWindow)
{
    auto w = window(320, 480, ui::Color::white());
    const Rgba before = at(*draw(*w), 5, 5);
    // The delegate is an empty weak pointer and the list of further buttons is empty, as only the
    // drawing matters here.
    auto alert = std::make_shared<ui::AlertView>("Title", "Message", std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    // The alert is not added to the window by the test. Showing it is enough for the next draw of
    // the window to include it.
    alert->show();
    const auto canvas = draw(*w);
    const Rgba dimmed = at(*canvas, 5, 5);
    EXPECT_EQ(before.r, 255);
    EXPECT_LT(dimmed.r, 200) << "the backdrop dims the window";
    const Rect panel = alert->panel()->frame();
    // Three points in from the corner keeps clear of the panel's outermost edge and of the texts
    // in its middle.
    const Rgba inside = at(*canvas, static_cast<int>(panel.minX()) + 3, static_cast<int>(panel.minY()) + 3);
    // White dimmed by a black or grey backdrop keeps red and blue equal, so more blue than red
    // must come from the panel.
    EXPECT_GT(inside.b, inside.r) << "the panel's own colour";
}

TEST_F(ViewPainterTest, ActivityIndicatorTurnsWhileAnimating)
{
    auto w = window(100, 100);
    auto spinner = View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
    spinner->setCenter({50, 50});
    spinner->startAnimating();
    w->addSubview(spinner);
    sdl::SoftwareCanvas first(100, 100), later(100, 100);
    // The result of a draw tells whether something in the picture is still moving.
    EXPECT_TRUE(first.draw(*w, 1, now()).moving);
    runFor(1.0 / 12);
    later.draw(*w, 1, now());
    int changed = 0;
    // Compares only the 40 x 40 pixels about the spinner's centre and asks for more than 20
    // changes, so a few stray pixels are not taken for a turn.
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) changed += first.pixel(x, y) != later.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the bright spoke moved on";

    spinner->stopAnimating();
    // The canvas is used again, and the flag must reflect this draw, not the earlier one that was
    // moving.
    EXPECT_FALSE(first.draw(*w, 1, now()).moving);
}

} // namespace
