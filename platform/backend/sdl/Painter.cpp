/*
 * Draws fills, polygons, pictures and text through an SDL renderer, placing local coordinates with
 * a transform and blitting straight into a surface where that gives the same pixels. beginFrame
 * only notes the clear; the first draw settles it through settleClear, which drops it when that
 * draw hides the whole frame area, and endFrame settles it if nothing was drawn. The current
 * target and its clip stack live in target_, with outer ones stacked in saved_, so clips and
 * offscreen passes must be closed in the reverse order of opening. Still, upright content is
 * snapped to whole pixels, while moving or turned content keeps fractional positions.
 */
#include "platform/backend/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "platform/backend/sdl/SoftwareTriangles.h"
#include "platform/media/Image.h"

namespace sdl {

namespace {
// Nesting depth of offscreen passes; a fourth beginOffscreen inside three open ones returns null.
constexpr std::size_t kMaxOffscreenLevels = 3;
constexpr float kEpsilon = 1e-5f;

// Adding a half rounds to nearest instead of truncating: 0.5 gives 128, and out-of-range values
// are clamped first so the cast cannot wrap.
Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Rectangles that do not meet give a zero size, never a negative one: x 0 to 10 against x 20 to 25
// yields x 20, width 0.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Copies the rows of an opaque picture placed at `where` into `target` within `area`. Plain
// row copies keep the target in the cache, where SDL's large copies stream around it.
void copyRows(SDL_Surface* source, const SDL_Rect& where, SDL_Surface* target, const SDL_Rect& area)
{
    // memcpy knows no clip, so the area is cut to the target's own bounds before anything is
    // written.
    const SDL_Rect bounds = intersect(area, {0, 0, target->w, target->h});
    const SDL_Rect dst = intersect(where, bounds);
    if (dst.w <= 0 || dst.h <= 0) return;
    // How far into the picture the visible part starts: placed at x = -10, the first 10 columns
    // are skipped. The source must be at least as large as `where`.
    const int sx = dst.x - where.x, sy = dst.y - where.y;
    // Both surfaces must use four bytes a pixel in the same layout, as nothing is converted. Rows
    // are stepped by each surface's own pitch, which may exceed this.
    const auto bytes = static_cast<std::size_t>(dst.w) * 4;
    for (int row = 0; row < dst.h; ++row) {
        const auto* from = static_cast<const std::uint8_t*>(source->pixels) + (sy + row) * source->pitch + sx * 4;
        auto* to = static_cast<std::uint8_t*>(target->pixels) + (dst.y + row) * target->pitch + dst.x * 4;
        std::memcpy(to, from, bytes);
    }
}
} // namespace

SDL_Color toSDLColor(const ui::Color& color) { return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)}; }

// A direct target makes both caches keep surfaces as well, which copy() needs for its blits. The
// renderer must outlive the painter, whose destructor still destroys textures.
Painter::Painter(SDL_Renderer* renderer, SDL_Surface* directTarget, std::size_t pictureBudget)
    : renderer_(renderer), directTarget_(directTarget), images_(renderer, directTarget != nullptr, pictureBudget),
      texts_(renderer, directTarget != nullptr)
{
    SDL_RendererInfo info{};
    softwareRaster_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(64);
    // Three indices for each of 64 points, enough for a fan of that many, which needs 62
    // triangles.
    indices_.reserve(192);
    shape_.reserve(64);
}

Painter::~Painter()
{
    // A slot is null when creating its texture failed.
    for (SDL_Texture* texture : scratch_)
        if (texture) SDL_DestroyTexture(texture);
}

void Painter::beginFrame(const ui::Color& clearColor)
{
    images_.beginFrame();
    texts_.beginFrame();
    target_ = Target{};
    SDL_GetRendererOutputSize(renderer_, &target_.width, &target_.height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearColor_ = toSDLColor(clearColor);
    // Deferred so that a full-size opaque background can replace the clear rather than paint over
    // it.
    clearPending_ = true;
    frameArea_ = {0, 0, target_.width, target_.height};
    wholeOutput_ = true;
}

void Painter::beginFrame(const ui::Color& clearColor, const SDL_Rect& area)
{
    // Runs first because it resets the clips and sets frameArea_ to the whole output, which the
    // next line cuts `area` against.
    beginFrame(clearColor);
    frameArea_ = intersect(area, frameArea_);
    wholeOutput_ = false;
    // The frame area lies at the bottom of the clip stack, so later clips stay inside it and
    // pixels outside are left alone. One popClip too many would lift that limit.
    target_.clips.push_back(frameArea_);
    applyClip();
}

SDL_Rect Painter::clipArea() const
{
    return target_.clips.empty() ? SDL_Rect{0, 0, target_.width, target_.height} : target_.clips.back();
}

void Painter::endFrame()
{
    settleClear();
    texts_.endFrame();
}

// `covered` is the caller's promise that its next draw overwrites every pixel of the frame area
// without blending. Otherwise the clear is issued now, which changes the draw colour and, for a
// partial frame, the blend mode.
void Painter::settleClear(bool covered)
{
    if (!clearPending_) return;
    clearPending_ = false;
    if (covered) return;
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if (wholeOutput_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // SDL_RenderClear ignores the clip: fill just the frame's area.
    if (frameArea_.w <= 0 || frameArea_.h <= 0) return;
    // The clip in force may be smaller than the frame area when the first draw comes, so it is
    // widened for the fill and then put back.
    SDL_RenderSetClipRect(renderer_, &frameArea_);
    setDrawBlend(false);
    SDL_RenderFillRect(renderer_, &frameArea_);
    applyClip();
}

bool Painter::coversOutput(const SDL_Rect& where) const
{
    // The pending clear belongs to the output, so a draw into a texture can never stand in for it.
    if (target_.texture) return false;
    // Only what survives the clip counts: an 800 x 600 background under an 800 x 300 clip does not
    // cover an 800 x 600 frame.
    const SDL_Rect drawn = intersect(where, clipArea());
    return drawn.x <= frameArea_.x && drawn.y <= frameArea_.y && drawn.x + drawn.w >= frameArea_.x + frameArea_.w &&
           drawn.y + drawn.h >= frameArea_.y + frameArea_.h;
}

// Scaling and moving only. Mirrored or half-turned content fails through its negative a or d and
// takes the polygon path.
bool Painter::isUpright(const ui::Transform& m)
{
    return std::fabs(m.b) < kEpsilon && std::fabs(m.c) < kEpsilon && m.a > 0 && m.d > 0;
}

// Rounds outward so that partly touched pixels are included: 10.2 to 20.1 becomes 10 to 21.
SDL_Rect Painter::pixelBox(const ui::Rect& local, const ui::Transform& m) const
{
    const ui::Rect box = m.applyToRect(local);
    const float x0 = std::floor(box.minX()), y0 = std::floor(box.minY());
    const float x1 = std::ceil(box.maxX()), y1 = std::ceil(box.maxY());
    // Far outside the target the numbers do not matter, only that they stay in range.
    auto clampCoord = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
    return {clampCoord(x0), clampCoord(y0), clampCoord(x1) - clampCoord(x0), clampCoord(y1) - clampCoord(y0)};
}

bool Painter::isVisible(const ui::Rect& local, const ui::Transform& m) const
{
    const SDL_Rect box = pixelBox(local, m);
    const SDL_Rect area = target_.clips.empty() ? SDL_Rect{0, 0, target_.width, target_.height} : target_.clips.back();
    const SDL_Rect common = intersect(box, area);
    return common.w > 0 && common.h > 0;
}

// Once a clip is empty, clips pushed on top of it are empty too, because pushClip intersects with
// the one below.
bool Painter::isClippedAway() const
{
    return !target_.clips.empty() && (target_.clips.back().w <= 0 || target_.clips.back().h <= 0);
}

void Painter::setDrawBlend(bool blend)
{
    // Skips repeated SDL calls. This holds only while the renderer's draw blend mode is changed
    // nowhere but here.
    if (drawBlend_ == static_cast<int>(blend)) return;
    drawBlend_ = static_cast<int>(blend);
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Painter::fillRect(const ui::Rect& local, const ui::Transform& m, const ui::Color& color)
{
    if (color.a <= 0) return;
    if (!isUpright(m)) {
        const ShapePoint corners[4] = {{{local.minX(), local.minY()}, color, {}},
                                       {{local.maxX(), local.minY()}, color, {}},
                                       {{local.maxX(), local.maxY()}, color, {}},
                                       {{local.minX(), local.maxY()}, color, {}}};
        fillShape(corners, 4, m);
        return;
    }
    const ui::Point p0 = m.apply({local.minX(), local.minY()});
    const ui::Point p1 = m.apply({local.maxX(), local.maxY()});
    // Edges on whole pixels, as the platform lays views out on them.
    const SDL_Rect box{static_cast<int>(std::lround(p0.x)), static_cast<int>(std::lround(p0.y)),
                       static_cast<int>(std::lround(p1.x) - std::lround(p0.x)), static_cast<int>(std::lround(p1.y) - std::lround(p0.y))};
    if (box.w <= 0 || box.h <= 0) return;
    const SDL_Color c = toSDLColor(color);
    // Tested on the rounded alpha, so 0.999 counts as opaque. The colour and blend mode are set
    // afterwards because a clear issued here would overwrite them.
    settleClear(c.a == 255 && coversOutput(box));
    setDrawBlend(c.a < 255);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &box);
}

void Painter::geometry(SDL_Texture* texture, const ShapePoint* points, std::size_t count, const ui::Transform& m)
{
    if (count < 3) return;
    settleClear();
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const ui::Point p = m.apply(points[i].position);
        vertices_.push_back({{p.x, p.y}, toSDLColor(points[i].color), {points[i].texCoord.x, points[i].texCoord.y}});
    }
    // A fan around the first point, which is right for convex outlines: five points give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<int>(i));
        indices_.push_back(static_cast<int>(i + 1));
    }
    int width = 0, height = 0;
    if (texture && softwareRaster_ && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0)
        fitSoftwareTriangles(vertices_, indices_, width, height);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::fillShape(const ShapePoint* points, std::size_t count, const ui::Transform& m)
{
    setDrawBlend(true);
    geometry(nullptr, points, count, m);
}

void Painter::fillRoundedRect(const ui::Rect& local, float radius, const ui::Transform& m, const ui::Color& color)
{
    if (color.a <= 0) return;
    // Capped at half the shorter side, so a 100 x 20 rectangle asked for radius 50 gets 10 and its
    // corner arcs meet without overlapping.
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(local.size.width), std::fabs(local.size.height)) / 2);
    if (radius <= 0) {
        fillRect(local, m, color);
        return;
    }
    constexpr int kSteps = 6;
    const ui::Point corners[4] = {{local.maxX() - radius, local.minY() + radius},
                                  {local.maxX() - radius, local.maxY() - radius},
                                  {local.minX() + radius, local.maxY() - radius},
                                  {local.minX() + radius, local.minY() + radius}};
    shape_.clear();
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, the arcs run clockwise from the top right corner, which starts at
        // -90 degrees. Each adds seven points, 28 in all, and the straight sides are the edges
        // between arcs.
        const float start = static_cast<float>(corner - 1) * std::numbers::pi_v<float> / 2;
        for (int step = 0; step <= kSteps; ++step) {
            const float angle = start + static_cast<float>(step) * std::numbers::pi_v<float> / 2 / kSteps;
            shape_.push_back({{corners[corner].x + radius * std::cos(angle), corners[corner].y + radius * std::sin(angle)}, color, {}});
        }
    }
    fillShape(shape_.data(), shape_.size(), m);
}

void Painter::fillGlow(ui::Point center, float radius, const ui::Transform& m, const ui::Color& color)
{
    if (color.a <= 0 || radius <= 0) return;
    constexpr int kSteps = 24;
    // Keeps the colour and drops only the alpha, so the glow fades out without changing hue.
    ui::Color rim = color;
    rim.a = 0;
    vertices_.clear();
    indices_.clear();
    const ui::Point c = m.apply(center);
    vertices_.push_back({{c.x, c.y}, toSDLColor(color), {0, 0}});
    // Makes 25 rim points, the last repeating the first to close the circle. The rim point of a
    // step sits at index step + 1, after the centre, so each triangle joins the previous rim point
    // and the new one.
    for (int step = 0; step <= kSteps; ++step) {
        const float angle = static_cast<float>(step) * 2 * std::numbers::pi_v<float> / kSteps;
        const ui::Point p = m.apply({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
        vertices_.push_back({{p.x, p.y}, toSDLColor(rim), {0, 0}});
        if (step > 0) {
            indices_.push_back(0);
            indices_.push_back(step);
            indices_.push_back(step + 1);
        }
    }
    settleClear();
    setDrawBlend(true);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::copy(SDL_Texture* texture, SDL_Surface* surface, const SDL_Rect& where, const ui::Color& tint, bool opaque)
{
    const SDL_Color c = toSDLColor(tint);
    settleClear(opaque && c.a == 255 && coversOutput(where));
    // Direct blits copy pixel for pixel: only for a picture of exactly the place's size.
    const bool exact = surface && surface->w == where.w && surface->h == where.h;
    // A blit cannot tint, fade or reach an offscreen texture, so any of those goes through the
    // renderer. `texture` may be null when this branch is taken.
    if (directTarget_ && exact && !target_.texture && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
        // What the renderer has queued lands first; its next batch sets its own clip again.
        SDL_RenderFlush(renderer_);
        const SDL_Rect area = clipArea();
        if (opaque) {
            copyRows(surface, where, directTarget_, area);
        } else {
            SDL_SetClipRect(directTarget_, &area);
            // SDL_BlitSurface writes the clipped rectangle back into its argument, hence the copy.
            SDL_Rect place = where;
            SDL_BlitSurface(surface, nullptr, directTarget_, &place);
        }
        return;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // An opaque picture drawn at full alpha needs no blending: a plain copy is much faster.
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, texture, nullptr, &where);
}

void Painter::drawTexture(SDL_Texture* texture, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint)
{
    if (!texture || tint.a <= 0) return;
    if (isUpright(m)) {
        const ui::Point p0 = m.apply({local.minX(), local.minY()});
        const ui::Point p1 = m.apply({local.maxX(), local.maxY()});
        // Left unrounded, so a picture in motion glides instead of jumping from pixel to pixel.
        const SDL_FRect where{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        settleClear();
        const SDL_Color c = toSDLColor(tint);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // Set on each draw because copy() may have switched blending off for the same texture.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, texture, nullptr, &where);
        return;
    }
    // The tint travels in the corner colours here, as drawTexturedShape resets the texture's own
    // modulation to white.
    const ShapePoint corners[4] = {{{local.minX(), local.minY()}, tint, {0, 0}},
                                   {{local.maxX(), local.minY()}, tint, {1, 0}},
                                   {{local.maxX(), local.maxY()}, tint, {1, 1}},
                                   {{local.minX(), local.maxY()}, tint, {0, 1}}};
    drawTexturedShape(texture, corners, 4, m);
}

void Painter::drawTexturedShape(SDL_Texture* texture, const ShapePoint* points, std::size_t count, const ui::Transform& m)
{
    if (!texture) return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    geometry(texture, points, count, m);
}

void Painter::drawImage(std::string_view file, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint, bool still)
{
    if (tint.a <= 0 || local.size.width == 0 || local.size.height == 0) return;
    if (still && isUpright(m)) {
        const ui::Point p0 = m.apply({local.minX(), local.minY()});
        const ui::Point p1 = m.apply({local.maxX(), local.maxY()});
        const int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
        // Both edges are rounded and then subtracted: 10.4 to 30.6 gives x 10 and width 21.
        const int w = static_cast<int>(std::lround(p1.x)) - x0, h = static_cast<int>(std::lround(p1.y)) - y0;
        if (w <= 0 || h <= 0) return;
        // A direct blit needs the copy's surface alone; other draws its texture.
        const SDL_Color c = toSDLColor(tint);
        // Must match the test for the direct path in copy(). If this were true where that one is
        // false, a picture held without a texture would reach SDL_RenderCopy.
        const bool blits = directTarget_ && !target_.texture && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        const ImageTexture image = images_.sized(file, w, h, !blits);
        // Any other size means a native picture returned in place of the copy, or an empty result
        // after a failed decode; drawTexture ignores the latter's null texture.
        if (image.width == w && image.height == h) {
            if (image.texture || (blits && image.surface)) copy(image.texture, image.surface, {x0, y0, w, h}, tint, image.opaque);
            return;
        }
        // No copy at the size (over the budget): the one there is, stretched.
    }
    drawTexture(images_.drawn(file).texture, local, m, tint);
}

void Painter::drawImage(const media::Image& image, const ui::Rect& local, const ui::Transform& m, const ui::Color& tint, bool still)
{
    // The root of the determinant is the mean scale, unaffected by turning: doubling both axes
    // gives 4 and so 2.
    const media::ImageFile* file = &image.fileFor(std::sqrt(std::fabs(m.determinant())));
    if (!still || !isUpright(m)) {
        // While scaled or turned, the first file already holding a copy wins, so a changing scale
        // does not decode one file after another.
        for (const auto& held : image.files()) {
            if (images_.holds(held.path.native())) {
                file = &held;
                break;
            }
        }
    }
    drawImage(file->path.native(), local, m, tint, still);
}

void Painter::drawText(const TextTexture& text, ui::Point origin, float pixelsPerPoint, const ui::Transform& m, float alpha,
                       bool still)
{
    const ui::Color tint{1, 1, 1, alpha};
    if (!text.texture || alpha <= 0 || pixelsPerPoint <= 0) return;
    const ui::Rect local{origin.x, origin.y, static_cast<float>(text.width) / pixelsPerPoint,
                         static_cast<float>(text.height) / pixelsPerPoint};
    // At this scale one texture pixel lands on one target pixel, so rounding the origin is enough
    // to keep the glyphs sharp.
    const bool oneToOne = isUpright(m) && std::fabs(m.a - pixelsPerPoint) < 1e-3f && std::fabs(m.d - pixelsPerPoint) < 1e-3f;
    if (still && oneToOne) {
        const ui::Point p = m.apply(origin);
        // Passed as not opaque: the pixels around the glyphs must blend, and text must not cancel
        // a pending clear.
        copy(text.texture, text.surface,
             {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), text.width, text.height}, tint, false);
        return;
    }
    drawTexture(text.texture, local, m, tint);
}

void Painter::applyClip()
{
    if (target_.clips.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect clip = target_.clips.back();
    // SDL takes an empty rectangle as no clip at all; one pixel outside the target clips all.
    if (clip.w <= 0 || clip.h <= 0) clip = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::pushClip(const ui::Rect& local, const ui::Transform& m)
{
    const SDL_Rect area = target_.clips.empty() ? SDL_Rect{0, 0, target_.width, target_.height} : target_.clips.back();
    // Intersected with the clip below, so a nested clip can only shrink the area. Clips are
    // whole-pixel boxes, so a turned rectangle clips to its box and not to its outline.
    target_.clips.push_back(intersect(pixelBox(local, m), area));
    applyClip();
}

void Painter::popClip()
{
    if (!target_.clips.empty()) target_.clips.pop_back();
    applyClip();
}

// Null means the current target is unchanged, and endOffscreen must then not be called, or it
// would close an outer pass. The painter owns the texture; it is reused by the next pass at the
// same depth, so it must be drawn before then.
SDL_Texture* Painter::beginOffscreen(int width, int height)
{
    const std::size_t level = saved_.size();
    if (level >= kMaxOffscreenLevels || width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return nullptr;
    if (scratch_.size() <= level) scratch_.resize(level + 1, nullptr);
    SDL_Texture*& texture = scratch_[level];
    int w = 0, h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (!texture || w != width || h != height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // Must come before the target switch, or the output's pending clear would land in the texture.
    settleClear();
    if (SDL_SetRenderTarget(renderer_, texture) != 0) return nullptr;
    saved_.push_back(std::move(target_));
    target_ = Target{texture, width, height, {}};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Fully transparent, with white beneath, so partly covered edge pixels mix with white and not
    // black.
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    return texture;
}

void Painter::endOffscreen()
{
    if (saved_.empty()) return;
    target_ = std::move(saved_.back());
    saved_.pop_back();
    // The target is switched before the clip is applied, since the clip belongs to whichever
    // target is current. A null texture stands for the output.
    SDL_SetRenderTarget(renderer_, target_.texture);
    applyClip();
}

} // namespace sdl
