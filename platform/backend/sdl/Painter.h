#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <SDL_render.h>

#include "platform/backend/sdl/ImageTextures.h"
#include "platform/backend/sdl/TextTextures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

namespace media {
class Image;
}

namespace sdl {

// A point of a shape in local coordinates with its colour (and its place in a texture, 0..1).
struct ShapePoint {
    ui::Point position;
    ui::Color color;
    ui::Point texCoord;
};

// Draws shapes, pictures and texts into one SDL renderer through affine transforms (local
// points to target pixels), with a stack of clip rectangles. Shapes that stay upright go
// through SDL's copy and fill calls; turned ones through SDL_RenderGeometry. Owns the
// renderer's picture and text textures. Colours carry the alpha the view is drawn with.
//
// Given the surface a software renderer draws into, pictures and texts copied pixel for pixel
// at full colour are blitted straight onto it from run-length encoded copies: transparent
// runs are skipped and opaque ones copied whole, many times faster than SDL's renderer blends
// textures with alpha.
class Painter {
public:
    // `pictureBudget`: pixels of resampled pictures kept (see ImageTextures).
    explicit Painter(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr, std::size_t pictureBudget = 16u << 20);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    ImageTextures& images() { return images_; }
    TextTextures& texts() { return texts_; }

    // Starts a frame on the renderer's output: no clip, cleared to the colour. The clearing
    // waits for the first drawing, and is left out when that covers the whole output opaquely.
    void beginFrame(const ui::Color& clearColor);
    // Starts a frame that redraws only `area` of the output: everything is clipped to it, and
    // only it is cleared (or covered).
    void beginFrame(const ui::Color& clearColor, const SDL_Rect& area);
    // Ends the frame (clears a frame that nothing was drawn into).
    void endFrame();

    // Whether a transform keeps rectangles upright and unflipped (then only a scale and a move).
    static bool isUpright(const ui::Transform& m);
    // Whether any part of the local rectangle falls inside the clip.
    bool isVisible(const ui::Rect& local, const ui::Transform& m) const;
    bool isClippedAway() const;

    void fillRect(const ui::Rect& local, const ui::Transform& m, const ui::Color& color);
    // A convex shape, each corner its own colour (blended between them).
    void fillShape(const ShapePoint* points, std::size_t count, const ui::Transform& m);
    void fillRoundedRect(const ui::Rect& local, float radius, const ui::Transform& m, const ui::Color& color);
    // A soft round light: `color` at the centre fading to nothing at `radius`.
    void fillGlow(ui::Point center, float radius, const ui::Transform& m, const ui::Color& color);

    // A picture file stretched over the local rectangle, tinted. A `still` picture that stays
    // upright is copied pixel for pixel from a copy resampled to its size on screen.
    void drawImage(std::string_view file, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint, bool still);
    // The same with the picture's file for the pixels per point it is drawn at (its 1x file up
    // to one, else its 2x file). A moving picture keeps to a file already held, so an animation
    // never loads a second copy.
    void drawImage(const media::Image& image, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint, bool still);
    // A text texture whose top left is at `origin`, `pixelsPerPoint` of its pixels to a point.
    void drawText(const TextTexture& text, ui::Point origin, float pixelsPerPoint, const ui::Transform& m, float alpha,
                  bool still);
    // A texture over a local rectangle, tinted.
    void drawTexture(SDL_Texture* texture, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint);
    // A convex piece of a texture: the points' texCoords say where in the texture.
    void drawTexturedShape(SDL_Texture* texture, const ShapePoint* points, std::size_t count, const ui::Transform& m);

    // Clips further drawing to the bounding box of the local rectangle (within the clip so far).
    void pushClip(const ui::Rect& local, const ui::Transform& m);
    void popClip();

    // Draws into a cleared transparent texture of the size until endOffscreen; null when the
    // renderer cannot (then nothing changes). Nests a few levels.
    SDL_Texture* beginOffscreen(int width, int height);
    void endOffscreen();

private:
    struct Target {
        SDL_Texture* texture = nullptr; // null: the renderer's output
        int width = 0;
        int height = 0;
        std::vector<SDL_Rect> clips;
    };
    void applyClip();
    // Clears now unless `covered`: the coming drawing fills the whole output opaquely.
    void settleClear(bool covered = false);
    // Whether drawing at `where` (within the clip) covers the whole area of the frame.
    bool coversOutput(const SDL_Rect& where) const;
    SDL_Rect clipArea() const;
    void setDrawBlend(bool blend);
    SDL_Rect pixelBox(const ui::Rect& local, const ui::Transform& m) const;
    void geometry(SDL_Texture* texture, const ShapePoint* points, std::size_t count, const ui::Transform& m);
    void copy(SDL_Texture* texture, SDL_Surface* surface, const SDL_Rect& where, const ui::Color& tint, bool opaque);

    SDL_Renderer* renderer_;
    SDL_Surface* directTarget_;
    bool softwareRaster_ = false; // SDL's software renderer: textured triangles kept in its range
    ImageTextures images_;
    TextTextures texts_;
    Target target_;
    std::vector<Target> saved_;
    std::vector<SDL_Texture*> scratch_; // one per offscreen level
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<ShapePoint> shape_;
    int drawBlend_ = -1;
    bool clearPending_ = false;
    SDL_Rect frameArea_{0, 0, 0, 0}; // what this frame redraws
    bool wholeOutput_ = true;        // the frame redraws the whole output
    SDL_Color clearColor_{0, 0, 0, 255};
};

SDL_Color toSDLColor(const ui::Color& color);

} // namespace sdl
