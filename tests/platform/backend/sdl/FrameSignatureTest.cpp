/*
 * Checks that the signature computed from a window's views differs when the drawn picture would
 * differ, and stays equal when it would not. All steps work on one window and build on each other,
 * each compared with the signature left by the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "platform/backend/sdl/FrameSignature.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

class FrameSignatureTest : public sdltest::DrawingTest {};

TEST_F(FrameSignatureTest, ChangesExactlyWhenThePictureWould)
{
    auto w = window();
    auto label = ui::View::make<ui::Label>(ui::Rect(10, 10, 200, 30));
    label->setText("12.3");
    auto button = ui::View::make<ui::Button>(ui::Rect(10, 60, 100, 40));
    button->setTitle("Play", ui::ControlState::Normal);
    auto hidden = ui::View::make(ui::Rect(0, 0, 10, 10));
    hidden->setHidden(true);
    auto inside = ui::View::make<ui::Label>(ui::Rect(0, 0, 10, 10));
    hidden->addSubview(inside);
    w->addSubview(label);
    w->addSubview(button);
    w->addSubview(hidden);

    std::uint64_t shown = sdl::frameSignature(*w, now());
    // Moves the baseline on each call, so a step is compared only with the one before it. Leaving
    // out a call would merge two changes into one comparison.
    auto changed = [&] {
        const std::uint64_t next = sdl::frameSignature(*w, now());
        const bool different = next != shown;
        shown = next;
        return different;
    };
    EXPECT_FALSE(changed()) << "nothing changed";
    label->setText("12.3");
    EXPECT_FALSE(changed()) << "the same text again";
    inside->setText("unseen");
    EXPECT_FALSE(changed()) << "inside a hidden view";

    label->setText("12.2");
    EXPECT_TRUE(changed()) << "a new text";
    label->setTextColor(ui::Color::red());
    EXPECT_TRUE(changed()) << "a new colour";
    button->setHighlighted(true);
    EXPECT_TRUE(changed()) << "a pressed button";
    w->bringSubviewToFront(label);
    EXPECT_TRUE(changed()) << "a new order";
    hidden->setHidden(false);
    EXPECT_TRUE(changed()) << "shown";

    // The clock has not moved since the animation was set up, so the label still shows its
    // starting alpha. Only runFor(0.5) brings the one-second animation to its middle.
    ui::animate(1.0, [&] { label->setAlpha(0.2f); });
    EXPECT_FALSE(changed()) << "an animation at its start shows the old value";
    runFor(0.5);
    EXPECT_TRUE(changed()) << "half way";
}

} // namespace
