/*
 * Runs view animations and page transitions on a clock the test moves by hand, and compares a
 * view's model value, which changes at once, with its presentation value, which travels there over
 * time. A test starts an animation, steps time with runFor or runs just the due callbacks with
 * runDue, then reads the view and the stop callbacks received. Such a callback gets true when the
 * run reached its planned end and false when something cut it short. It arrives on a turn of the
 * run loop, not from inside the call that caused it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "tests/support/ManualLoop.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::Transform;
using ui::View;

class AnimationTest : public testsupport::ManualLoopTest {
protected:
    // The callback captures the fixture, so several animations in one test append to the same list
    // in the order in which they stop.
    std::function<void(bool)> record() { return [this](bool finished) { stops.push_back(finished); }; }
    std::vector<bool> stops;
};

TEST_F(AnimationTest, ModelChangesAtOncePresentationMovesAndDidStopRunsOnceAtTheEnd)
{
    auto v = View::make(Rect{0, 0, 10, 10}); // centre (5, 5)
    ui::animate(
        1.0, ui::AnimationCurve::Linear,
        [&] {
            v->setCenter({105, 5});
            v->setAlpha(0);
        },
        record());
    EXPECT_EQ(v->center(), (Point{105, 5}));
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->presentationCenter(), (Point{5, 5}));
    EXPECT_TRUE(ui::hasRunningAnimations());

    // Linear from x 5 to 105 in one second: at 0.25 s the centre is at 5 + 0.25 * 100 = 30 and
    // alpha is 1 - 0.25 = 0.75.
    runFor(0.25);
    EXPECT_FLOAT_EQ(v->presentationCenter().x, 30);
    EXPECT_FLOAT_EQ(v->presentationAlpha(), 0.75f);
    // Brings the time to 0.95 s, just short of the end; the next 0.05 s completes the run.
    runFor(0.7);
    EXPECT_TRUE(stops.empty());
    runFor(0.05);
    EXPECT_EQ(stops, (std::vector<bool>{true}));
    EXPECT_EQ(v->presentationCenter(), (Point{105, 5}));
    EXPECT_FALSE(ui::hasRunningAnimations());
    runFor(5);
    EXPECT_EQ(stops.size(), 1u);
}

// A run without a window (the driver, screenshots) never asks whether anything moves; the
// record of animations must still not grow with every one that ever ran.
TEST_F(AnimationTest, EndedAnimationsAreForgottenWithoutAnyoneAskingWhatRuns)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    for (int i = 0; i < 200; ++i) {
        ui::animate(0.1, [&] { v->setAlpha(static_cast<float>(i % 2)); });
        if (i % 3 == 0) v->setCenter({static_cast<float>(i), 0}); // not animated: nothing to track
        // A 0.3 s group outlasts the 0.1 s step of its own turn and overlaps later ones. The loop
        // starts 200 + 40 = 240 groups, so the bound of 4 below allows for that overlap but not
        // for a record that keeps growing.
        if (i % 5 == 0) ui::animate(0.3, [&] { v->setCenter({0, static_cast<float>(i)}); }); // cut short by the next
        runFor(0.1);
    }
    EXPECT_LE(ui::detail::trackedGroupCount(), 4u);
    runFor(1);
    EXPECT_EQ(ui::detail::trackedGroupCount(), 0u);
}

TEST_F(AnimationTest, DefaultCurveEasesInAndOut)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    ui::animate(2.0, [&] { v->setAlpha(0); });
    // A tenth of the way through, a linear fade would stand at 0.9, so a value above 0.95 shows
    // the slow start.
    runFor(0.2);
    EXPECT_GT(v->presentationAlpha(), 0.95f); // slow start
    runFor(0.8);
    EXPECT_NEAR(v->presentationAlpha(), 0.5f, 1e-4); // symmetric about the middle
    EXPECT_DOUBLE_EQ(ui::curveValue(ui::AnimationCurve::EaseInOut, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(ui::curveValue(ui::AnimationCurve::EaseInOut, 1.0), 1.0);
}

TEST_F(AnimationTest, SettingThePropertyDirectlyCutsItShortAtTheNextTurn)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    ui::animate(0.5, [&] { v->setTransform(Transform::makeScale(1.7f, 1.7f)); }, record());
    runFor(0.2);
    // The presentation value follows the direct change immediately, but the stop callback waits
    // for a turn of the loop, hence the runDue below.
    v->setTransform(Transform::identity());
    EXPECT_TRUE(stops.empty()); // not from inside the setter
    EXPECT_EQ(v->presentationTransform(), Transform::identity());
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(stops, (std::vector<bool>{false}));
    runFor(1);
    EXPECT_EQ(stops.size(), 1u); // no second call at the planned end
}

TEST_F(AnimationTest, ANewAnimationStartsFromThePresentationValueAndCutsTheOldOneShort)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    v->setAlpha(1);
    std::vector<bool> second;
    ui::animate(1.0, ui::AnimationCurve::Linear, [&] { v->setAlpha(0); }, record());
    runFor(0.5);
    // The second run starts at the 0.5 on screen, not at the model's 0. Half way to 1 it therefore
    // shows 0.5 + 0.5 * 0.5 = 0.75; a start from the model would give 0.5 there.
    ui::animate(1.0, ui::AnimationCurve::Linear, [&] { v->setAlpha(1); }, [&](bool f) { second.push_back(f); });
    EXPECT_FLOAT_EQ(v->presentationAlpha(), 0.5f);
    runFor(0.5);
    EXPECT_EQ(stops, (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(v->presentationAlpha(), 0.75f);
    runFor(0.5);
    EXPECT_EQ(second, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, ZeroDurationAndEmptyChangesStopAtTheNextTurnFinished)
{
    auto v = View::make(Rect{0, 0, 10, 10});
    ui::animate(0, [&] { v->setAlpha(0.5f); }, record());
    // With nothing animated there is nothing to wait for, so the duration of one second is ignored
    // and the callback comes on the next turn, with true.
    ui::animate(1.0, [] {}, record());
    EXPECT_EQ(v->presentationAlpha(), 0.5f);
    EXPECT_TRUE(stops.empty());
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(stops, (std::vector<bool>{true, true}));
}

TEST_F(AnimationTest, RotationSpinsTheViewInTheGivenDirection)
{
    // Just under half a turn either way, so the two end positions look almost alike. Blending
    // matrix entries would lose the direction and shrink the view to almost nothing half way,
    // where a would be near (1 - 1) / 2 = 0.
    for (float angle : {3.14f, -3.14f}) {
        auto v = View::make(Rect{0, 0, 10, 10});
        ui::animate(1.0, ui::AnimationCurve::Linear, [&] { v->setTransform(Transform::makeRotation(angle)); });
        runFor(0.5);
        const Transform mid = v->presentationTransform();
        // Half way: a quarter turn in the same direction, at full size.
        EXPECT_NEAR(std::atan2(mid.b, mid.a), angle / 2, 1e-4);
        EXPECT_NEAR(std::hypot(mid.a, mid.b), 1.0f, 1e-5);
        runFor(1);
    }
}

TEST_F(AnimationTest, PageCurlKeepsTheOldSubviewsUntilItsEnd)
{
    auto container = View::make(Rect{0, 0, 320, 480});
    auto menu = View::make();
    auto screen = View::make();
    container->addSubview(menu);
    // The changes run inside this call: the container holds both subviews straight away, while the
    // transition keeps the list as it was before them.
    ui::transition(container, ui::TransitionKind::CurlUp, 1.0, [&] { container->addSubview(screen); }, record());
    ASSERT_NE(container->runningTransition(), nullptr);
    EXPECT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->runningTransition()->oldSubviews, (std::vector<std::shared_ptr<View>>{menu}));
    EXPECT_EQ(container->runningTransition()->kind, ui::TransitionKind::CurlUp);
    EXPECT_TRUE(ui::hasRunningAnimations());
    runFor(0.999);
    EXPECT_TRUE(stops.empty());
    runFor(0.001);
    EXPECT_EQ(stops, (std::vector<bool>{true}));
    EXPECT_EQ(container->runningTransition(), nullptr);

    // A second curl during the first cuts it short.
    ui::transition(container, ui::TransitionKind::CurlDown, 1.0, [&] { screen->removeFromSuperview(); }, record());
    runFor(0.5);
    ui::transition(container, ui::TransitionKind::CurlUp, 1.0, [&] { container->addSubview(screen); }, record());
    // The cut-short curl reports on this turn, although its replacement is already running. The
    // leading true in the list is from the first curl of this test.
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(stops, (std::vector<bool>{true, false}));
    ASSERT_NE(container->runningTransition(), nullptr);
    EXPECT_EQ(container->runningTransition()->kind, ui::TransitionKind::CurlUp);
    runFor(1);
    EXPECT_EQ(stops, (std::vector<bool>{true, false, true}));
}

} // namespace
