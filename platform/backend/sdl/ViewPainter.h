#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/sdl/Painter.h"
#include "platform/ui/Canvas.h"

namespace ui {
class View;
class Window;
} // namespace ui

namespace sdl {

// A rectangle of window points as the output's pixels, for redrawing it: rounded out, a pixel
// more on each side for the soft edges of turned and scaled drawing, cut to the output of
// `width` x `height` pixels.
SDL_Rect outputPixels(const ui::Rect& points, const ui::Transform& toPixels, int width, int height);

// What a drawn frame showed.
struct FrameReport {
    // Something moves by itself (a turning activity indicator, a page curl): draw again soon.
    bool moving = false;
};

// Draws a window's view tree with a painter, back to front: each view's background colour,
// then what its class draws (View::drawContent, through a ui::Canvas over the painter), then
// its subviews. Alpha
// multiplies down the tree; each view's transform applies about its centre after its
// superview's; views that clip to their bounds (scroll views do) cut their subviews' drawing
// to the bounds' box on screen; the bounds' origin is a scroll view's content offset. Running
// animations are drawn at their presentation values, page curls as a sheet folding away.
// Hidden and fully transparent views are skipped with their subviews.
class ViewPainter {
public:
    explicit ViewPainter(Painter& painter) : painter_(painter) {}

    // Draws the window at `scale` pixels per point as it looks at monotonic time `now`.
    FrameReport paint(const ui::Window& window, float scale, double now);
    // Draws the window through `toPixels` (points to the output's pixels, a scale and a move)
    // and nothing outside the window's bounds: the rest of the output stays black.
    FrameReport paint(const ui::Window& window, const ui::Transform& toPixels, double now);
    // The same, redrawing only the output's pixels in `area`: every view that overlaps it, back
    // to front, clipped to it; views wholly outside it are passed over.
    FrameReport paint(const ui::Window& window, const ui::Transform& toPixels, double now, const SDL_Rect& area);

private:
    struct Context {
        ui::Transform m; // the view's own coordinates to pixels
        float alpha = 1;
        bool still = true; // no transform of this view or above it is animating
        float restScale = 1; // pixels per point of the view's own coordinates once its animations end
    };
    // The canvas a view's drawContent draws on: the painter through the view's context.
    class ContentCanvas;

    void paintView(const ui::View& view, const Context& parent);
    void paintContent(const ui::View& view, const Context& c);
    void paintSubviews(const ui::View& view, const Context& c);
    void paintSheet(const std::vector<std::shared_ptr<ui::View>>& views, const ui::View& container, const Context& c,
                    double amount);

    // A text laid out in `area`: lines aligned across it, the block centred down it. Answers
    // the width it took in points.
    float paintText(std::string_view text, const ui::TextLook& look, const ui::Rect& area, const Context& c, bool measureOnly = false);

    Painter& painter_;
    double now_ = 0;
    FrameReport report_;
};

} // namespace sdl
