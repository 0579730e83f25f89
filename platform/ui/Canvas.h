#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace media {
class Image;
}
namespace web {
struct Picture;
}

namespace ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// How a text is drawn.
struct TextLook {
    Font font;
    TextAlignment alignment = TextAlignment::Left;
    // 0: as many lines as fit.
    int numberOfLines = 1;
    Color color;
    // No shadow while the shadow colour is clear.
    Color shadowColor = Color::clear();
    Size shadowOffset;
};

// A corner of a filled shape, with its colour.
struct ShapeCorner {
    Point position;
    Color color;
};

// What a view draws with, given to View::drawContent by the backend that draws the tree.
// Coordinates are the view's own (its bounds). Colours are given as the view shows them fully
// opaque: the canvas multiplies their alpha by the alpha the view is shown with (its own times
// its superviews'), and applies the view's transforms, clipping and running animations. How a
// text or picture becomes pixels (sizes, sharpness) is the backend's.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The monotonic time the drawing shows.
    virtual double now() const = 0;
    // Output pixels per point of the view's coordinates, its transforms included.
    virtual float pixelsPerPoint() const = 0;
    // What the view shows changes with time alone: the backend draws again soon.
    virtual void keepMoving() = 0;

    virtual void fillRect(const Rect& area, const Color& color) = 0;
    // `opacity` multiplies the colour's alpha.
    virtual void fillRoundedRect(const Rect& area, float radius, const Color& color, float opacity = 1) = 0;
    // A soft round light: `color` at the centre fading to nothing at `radius`.
    virtual void fillGlow(Point center, float radius, const Color& color) = 0;
    // A convex shape, each corner its own colour (blended between them).
    virtual void fillShape(const ShapeCorner* corners, std::size_t count) = 0;
    // A picture stretched over the area, its colours times `light` (below 1 darkens), its
    // alpha times `opacity`.
    virtual void drawImage(const media::Image& image, const Rect& area, float light = 1, float opacity = 1) = 0;
    // Pixels drawn at pixelsPerPoint() stretched over the area.
    virtual void drawPixels(const web::Picture& picture, const Rect& area) = 0;
    // A text laid out in the area: lines aligned across it, the block centred down it. Answers
    // the width it took in points.
    virtual float drawText(std::string_view text, const TextLook& look, const Rect& area) = 0;
    // The width drawText would take, drawing nothing.
    virtual float measureText(std::string_view text, const TextLook& look, const Rect& area) = 0;
};

// The largest rectangle of the content's shape centred in the area (the area itself for an
// empty content).
inline Rect fittedRect(Size content, const Rect& area)
{
    if (content.width <= 0 || content.height <= 0) return area;
    const float scale = std::min(area.size.width / content.width, area.size.height / content.height);
    const Size size{content.width * scale, content.height * scale};
    return {area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height};
}

} // namespace ui
