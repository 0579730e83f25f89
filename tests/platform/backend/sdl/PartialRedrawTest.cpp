/*
 * Checks that repainting only a window's damaged rectangles gives the same pixels as drawing the
 * whole window. For each change and scale it builds a new window, draws it, makes the change,
 * repaints the damage over that first frame and compares the result with a full draw. The order
 * matters: old damage is taken away before the change, and moving views are marked on both sides
 * of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "DrawingTestSupport.h"
#include "platform/backend/sdl/ViewPainter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// A screen drawn once whole, then changed and redrawn only where the window marked damage,
// must look exactly like the changed screen drawn whole.
class PartialRedrawTest : public sdltest::DrawingTest {};

TEST_F(PartialRedrawTest, RedrawingTheMarkedRectanglesGivesTheWholeFramesPicture)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases capture these variables by reference, so each change acts on the views that
    // build() made last.
    std::shared_ptr<ui::Window> w;
    std::shared_ptr<ui::View> tile, panel;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> button;
    // A new tree for each run, because a removed tile or a hidden panel would otherwise carry over
    // into the next case.
    auto build = [&] {
        w = window(200, 300, ui::Color::blue());
        panel = ui::View::make(ui::Rect(10, 10, 180, 180));
        panel->setBackgroundColor({0.2f, 0.6f, 0.2f, 1});
        tile = ui::View::make<ui::ImageView>(ui::Rect(20, 20, 40, 40));
        std::static_pointer_cast<ui::ImageView>(tile)->setImageNamed("fixture_logo.png");
        tile->setBackgroundColor(ui::Color::red());
        panel->addSubview(tile);
        label = ui::View::make<ui::Label>(ui::Rect(10, 200, 180, 30));
        label->setText("Time 12.3");
        label->setTextColor(ui::Color::white());
        button = ui::View::make<ui::Button>(ui::Rect(40, 240, 120, 40), ui::ButtonType::RoundedRect);
        button->setTitle("Play", ui::ControlState::Normal);
        w->addSubview(panel);
        w->addSubview(label);
        w->addSubview(button);
    };
    const std::vector<Case> cases = {
        {"a tile pulses larger", [&] { tile->setTransform(ui::Transform::makeScale(1.3f, 1.3f)); }},
        {"a tile turns", [&] { tile->setTransform(ui::Transform::makeRotation(0.4f)); }},
        {"a tile moves", [&] { tile->setCenter({120, 130}); }},
        {"a tile fades", [&] { tile->setAlpha(0.4f); }},
        {"a tile goes", [&] { tile->removeFromSuperview(); }},
        {"the panel hides", [&] { panel->setHidden(true); }},
        {"a new text", [&] { label->setText("Time 9.9"); }},
        {"a pressed button", [&] { button->setHighlighted(true); }},
        {"half way through a move", [&] {
             // With the linear curve the tile's centre goes from 40, 40 towards 150, 150, so after
             // half a second it is at 95, 95.
             ui::animate(1.0, ui::AnimationCurve::Linear, [&] { tile->setCenter({150, 150}); });
             w->markMovingViews(now());
             clock->advance(0.5);
         }},
    };
    for (const float scale : {1.0f, 2.0f}) {
        for (const auto& c : cases) {
            build();
            auto partial = draw(*w, scale);
            // Discards the damage from building the window, which the draw above already shows.
            // Left in, it could hide a change that marks too little.
            w->takeDamage();
            w->markMovingViews(now());
            c.change();
            w->markMovingViews(now());
            const ui::DamageRegion damage = w->takeDamage();
            // With no damage the loop below would paint nothing, so this names the cause before
            // any pixels are compared.
            ASSERT_FALSE(damage.empty()) << c.what;
            // Paints on the canvas that still holds the frame from before the change, so pixels
            // outside the damage keep their old values and reveal a region that is too small.
            sdl::ViewPainter painter(*partial->painter());
            const ui::Transform toPixels = ui::Transform::makeScale(scale, scale);
            for (const ui::Rect& rect : damage.rects())
                painter.paint(*w, toPixels, now(), sdl::outputPixels(rect, toPixels, partial->width(), partial->height()));
            // SDL may queue drawing commands, so they are carried out here before the pixels are
            // read.
            SDL_RenderFlush(partial->painter()->renderer());

            // The clock has not moved since the partial repaint, so both pictures show the same
            // moment of an animation.
            auto whole = draw(*w, scale);
            int differing = 0;
            for (int y = 0; y < whole->height(); ++y)
                for (int x = 0; x < whole->width(); ++x)
                    if (whole->pixel(x, y) != partial->pixel(x, y)) ++differing;
            EXPECT_EQ(differing, 0) << c.what << " at scale " << scale;
        }
    }
}

} // namespace
