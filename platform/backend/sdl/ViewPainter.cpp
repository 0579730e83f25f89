/*
 * Walks the window's view tree depth first and draws it through the painter. Each paint overload
 * sets the time, clears the report and opens a frame; paintView then works out a view's transform,
 * alpha and scale from its parent's context, draws the content and goes on to the subviews. A
 * running page transition detours through paintSheet, which draws one page into a texture and
 * bends it. Anything still moving sets a flag in the report that paint returns.
 */
#include "platform/backend/sdl/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/backend/sdl/PageCurl.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/web/HtmlPage.h"

namespace sdl {

namespace {
// Times 255 this is just under one half, so a fainter alpha rounds to 0 in eight bits.
constexpr float kInvisibleAlpha = 1.0f / 512;

ui::Color withAlpha(ui::Color color, float alpha)
{
    color.a *= alpha;
    return color;
}

ui::Color tint(float light, float alpha) { return {light, light, light, alpha}; }

std::uint32_t packedARGB(const ui::Color& color)
{
    const SDL_Color c = toSDLColor(color);
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The determinant is the factor by which areas grow, so its root is the mean scale: 2 by 2 gives
// 2, 2 by 8 gives 4. Rotation and mirroring do not change it.
float pixelsPerPoint(const ui::Transform& m) { return std::sqrt(std::fabs(m.determinant())); }

// What identifies the screen shown: the window's top views and their subviews, with the page a
// running curl takes away.
std::size_t screenKey(const ui::Window& window)
{
    std::size_t key = 0;
    // Multiplying before mixing in the next pointer makes the order of the views count, not just
    // which ones there are.
    auto add = [&key](const void* view) { key = key * 1000003u ^ std::hash<const void*>{}(view); };
    for (const auto& top : window.subviews()) {
        add(top.get());
        for (const auto& view : top->subviews()) add(view.get());
        if (const ui::RunningTransition* transition = top->runningTransition())
            for (const auto& view : transition->oldSubviews) add(view.get());
    }
    return key;
}

// The view's own coordinates to its superview's, then on through the superview's.
ui::Transform viewTransform(const ui::View& view, const ui::Transform& parent)
{
    // The middle of the bounds moves to the origin first, so the view's transform turns and scales
    // about its centre. With bounds 100 x 40 at the origin, centre (60, 30) and no transform, the
    // corner (0, 0) goes to (-50, -20) and then to (10, 10).
    const ui::Rect bounds = view.bounds();
    const ui::Point center = view.presentationCenter();
    return ui::Transform::makeTranslation(-bounds.midX(), -bounds.midY())
        .concat(view.presentationTransform())
        .concat(ui::Transform::makeTranslation(center.x, center.y))
        .concat(parent);
}
} // namespace

SDL_Rect outputPixels(const ui::Rect& points, const ui::Transform& toPixels, int width, int height)
{
    const ui::Rect box = toPixels.applyToRect(points);
    // Clamped while still a float, because casting a float beyond int's range is undefined.
    auto clampTo = [](float v, int most) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most))); };
    // Rounded outwards with one more pixel on each side: 10.2 to 19.5 becomes 9 to 21. A box
    // wholly outside the output clamps to zero width or height.
    const int x0 = clampTo(std::floor(box.minX()) - 1, width), y0 = clampTo(std::floor(box.minY()) - 1, height);
    const int x1 = clampTo(std::ceil(box.maxX()) + 1, width), y1 = clampTo(std::ceil(box.maxY()) + 1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

FrameReport ViewPainter::paint(const ui::Window& window, float scale, double now)
{
    now_ = now;
    report_ = {};
    painter_.beginFrame(ui::Color::black());
    // Only this overload names the screen; the two below leave the text cache's key as it was.
    painter_.texts().showScreen(screenKey(window));
    paintView(window, Context{ui::Transform::makeScale(scale, scale), 1, true, scale});
    painter_.endFrame();
    return report_;
}

FrameReport ViewPainter::paint(const ui::Window& window, const ui::Transform& toPixels, double now)
{
    now_ = now;
    report_ = {};
    painter_.beginFrame(ui::Color::black());
    // Views may reach past the window, so drawing is cut to its bounds as toPixels places them.
    // The clip is popped even when nothing is left to draw.
    painter_.pushClip(window.bounds(), toPixels);
    if (!painter_.isClippedAway()) paintView(window, Context{toPixels, 1, true});
    painter_.popClip();
    painter_.endFrame();
    return report_;
}

// Takes the same steps as the overload above, with the frame begun for the given area.
FrameReport ViewPainter::paint(const ui::Window& window, const ui::Transform& toPixels, double now, const SDL_Rect& area)
{
    now_ = now;
    report_ = {};
    painter_.beginFrame(ui::Color::black(), area);
    painter_.pushClip(window.bounds(), toPixels);
    if (!painter_.isClippedAway()) paintView(window, Context{toPixels, 1, true});
    painter_.popClip();
    painter_.endFrame();
    return report_;
}

void ViewPainter::paintView(const ui::View& view, const Context& parent)
{
    if (view.isHidden()) return;
    Context c;
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. Returning below drops the whole
    // subtree with the view.
    c.alpha = parent.alpha * view.presentationAlpha();
    if (c.alpha < kInvisibleAlpha) return;
    const ui::Transform shown = view.presentationTransform();
    // One animating transform makes everything beneath it count as moving.
    c.still = parent.still && shown == view.transform();
    // Uses the transform the view is set to, not the one shown now, so the scale stays constant
    // through an animation; paintText relies on that.
    c.restScale = parent.restScale * pixelsPerPoint(view.transform());
    c.m = viewTransform(view, parent.m);
    if (std::fabs(c.m.determinant()) < 1e-9f) return; // squashed flat: nothing to see

    // Only the view's own content depends on this test. Subviews may lie outside the bounds, so
    // they are visited anyway and tested for themselves.
    if (painter_.isVisible(view.bounds(), c.m)) paintContent(view, c);
    paintSubviews(view, c);
}

// The canvas a view draws its content on, in its own coordinates: the calls add the view's
// transform and alpha and pass on to the painter. It refers to the context without copying it, so
// it must not outlive the paintContent call that makes it.
class ViewPainter::ContentCanvas final : public ui::Canvas {
public:
    ContentCanvas(ViewPainter& painter, const Context& c) : owner_(painter), painter_(painter.painter_), c_(c) {}

    double now() const override { return owner_.now_; }
    float pixelsPerPoint() const override { return sdl::pixelsPerPoint(c_.m); }
    void keepMoving() override { owner_.report_.moving = true; }

    void fillRect(const ui::Rect& area, const ui::Color& color) override { painter_.fillRect(area, c_.m, withAlpha(color, c_.alpha)); }
    void fillRoundedRect(const ui::Rect& area, float radius, const ui::Color& color, float opacity) override
    {
        painter_.fillRoundedRect(area, radius, c_.m, withAlpha(color, c_.alpha * opacity));
    }
    void fillGlow(ui::Point center, float radius, const ui::Color& color) override
    {
        painter_.fillGlow(center, radius, c_.m, withAlpha(color, c_.alpha));
    }
    void fillShape(const ui::ShapeCorner* corners, std::size_t count) override
    {
        // The vector is kept between calls, so later shapes reuse its memory.
        points_.clear();
        for (std::size_t i = 0; i < count; ++i) points_.push_back({corners[i].position, withAlpha(corners[i].color, c_.alpha), {}});
        painter_.fillShape(points_.data(), points_.size(), c_.m);
    }
    void drawImage(const media::Image& image, const ui::Rect& area, float light, float opacity) override
    {
        painter_.drawImage(image, area, c_.m, tint(light, c_.alpha * opacity), c_.still);
    }
    void drawPixels(const web::Picture& picture, const ui::Rect& area) override
    {
        // The picture gets a texture for this one call. Its rows are read as tightly packed, four
        // bytes a pixel.
        SDL_Texture* texture = SDL_CreateTexture(painter_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 picture.width, picture.height);
        if (!texture) return;
        SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
        painter_.drawTexture(texture, area, c_.m, tint(1, c_.alpha));
        // SDL carries out queued drawing that uses a texture before it destroys it.
        SDL_DestroyTexture(texture);
    }
    float drawText(std::string_view text, const ui::TextLook& look, const ui::Rect& area) override
    {
        return owner_.paintText(text, look, area, c_);
    }
    float measureText(std::string_view text, const ui::TextLook& look, const ui::Rect& area) override
    {
        // Takes the same path as drawing, so both agree on the width, and a text measured first is
        // already cached when drawn.
        return owner_.paintText(text, look, area, c_, true);
    }

private:
    ViewPainter& owner_;
    Painter& painter_;
    const Context& c_;
    std::vector<ShapePoint> points_;
};

void ViewPainter::paintContent(const ui::View& view, const Context& c)
{
    // The background goes first, so the content lies over it.
    painter_.fillRect(view.bounds(), c.m, withAlpha(view.backgroundColor(), c.alpha));
    ContentCanvas canvas(*this, c);
    view.drawContent(canvas);
}

void ViewPainter::paintSubviews(const ui::View& view, const Context& c)
{
    const bool clips = view.clipsToBounds();
    if (clips) {
        painter_.pushClip(view.bounds(), c.m);
        if (painter_.isClippedAway()) {
            // Each push needs its pop, on this early return as well.
            painter_.popClip();
            return;
        }
    }
    const ui::RunningTransition* transition = view.runningTransition();
    const double progress = transition ? transition->progress(now_) : 1.0;
    // Once progress reaches 1 the old page is no longer drawn, even if the view still holds the
    // transition.
    if (transition && progress < 1) {
        // Curling up takes the old page away from over the new one; curling down lays the new
        // page over the old one.
        const bool up = transition->kind == ui::TransitionKind::CurlUp;
        const auto& under = up ? view.subviews() : transition->oldSubviews;
        const auto& sheet = up ? transition->oldSubviews : view.subviews();
        for (const auto& subview : under) paintView(*subview, c);
        // Curling down is curling up run backwards: at progress 0.25 the sheet is still curled by
        // 0.75.
        paintSheet(sheet, view, c, up ? progress : 1 - progress);
        report_.moving = true;
    } else {
        for (const auto& subview : view.subviews()) paintView(*subview, c);
    }
    if (clips) painter_.popClip();
}

void ViewPainter::paintSheet(const std::vector<std::shared_ptr<ui::View>>& views, const ui::View& container, const Context& c,
                             double amount)
{
    const ui::Rect page = container.bounds();
    const float k = pixelsPerPoint(c.m);
    // Rounded up so the sheet has no fewer pixels than the page: 100.3 points at scale 2 need 201.
    const int width = static_cast<int>(std::ceil(page.size.width * k));
    const int height = static_cast<int>(std::ceil(page.size.height * k));
    SDL_Texture* sheet = page.size.width > 0 && page.size.height > 0 ? painter_.beginOffscreen(width, height) : nullptr;
    if (!sheet) {
        // No drawing into textures here: the old page fades out instead.
        Context faded = c;
        faded.alpha *= static_cast<float>(1 - amount);
        for (const auto& view : views) paintView(*view, faded);
        return;
    }
    // Scales by the rounded size, 201 / 100.3 rather than 2, so the page fills the sheet to its
    // edges.
    const ui::Transform toSheet = ui::Transform::makeTranslation(-page.minX(), -page.minY())
                                      .concat(ui::Transform::makeScale(static_cast<float>(width) / page.size.width,
                                                                       static_cast<float>(height) / page.size.height));
    // The page is drawn at full alpha and the container's alpha is applied once, to the finished
    // pieces below. Applied here as well it would count twice, and overlapping views would show
    // through each other.
    const Context inside{toSheet, 1, c.still, pixelsPerPoint(toSheet)};
    for (const auto& view : views) paintView(*view, inside);
    painter_.endOffscreen();

    PageCurlPieces pieces = pageCurlPieces(page, amount);
    auto fade = [&](std::vector<ShapePoint>& points) {
        for (auto& point : points) point.color.a *= c.alpha;
    };
    fade(pieces.shadow);
    fade(pieces.flat);
    fade(pieces.flap);
    fade(pieces.back);
    // Drawn from the bottom up: the shadow, the part still flat, the part lifting, and last the
    // page's back over them.
    painter_.fillShape(pieces.shadow.data(), pieces.shadow.size(), c.m);
    painter_.drawTexturedShape(sheet, pieces.flat.data(), pieces.flat.size(), c.m);
    painter_.drawTexturedShape(sheet, pieces.flap.data(), pieces.flap.size(), c.m);
    painter_.fillShape(pieces.back.data(), pieces.back.size(), c.m);
}

float ViewPainter::paintText(std::string_view text, const ui::TextLook& look, const ui::Rect& area, const Context& c, bool measureOnly)
{
    if (text.empty() || look.font.size <= 0) return 0;
    // Set at the size the text has on screen at rest, so it is sharp at every scale. While a
    // transform animates, the text keeps its resting size and is drawn scaled: one texture for
    // the whole animation, not one per frame. An animation to nothing has no resting size; then
    // the size on screen serves.
    auto sizeAt = [&look](float scale) { return static_cast<int>(std::lround(look.font.size * scale)); };
    int pixelSize = sizeAt(pixelsPerPoint(c.m));
    // A resting size under 2 pixels is not used; the size on screen then stands in.
    if (!c.still && sizeAt(c.restScale) >= 2) pixelSize = sizeAt(c.restScale);
    if (pixelSize < 2) return 0;
    // Taken from the rounded size, so that layout and drawing agree: a 17 point font at scale 1.5
    // is set at 26 pixels, which is 1.53 pixels a point, not 1.5.
    const float perPoint = static_cast<float>(pixelSize) / look.font.size;
    const int lineHeight = TextTextures::lineHeight(look.font.bold, pixelSize);
    if (lineHeight <= 0) return 0;
    int lines = 1;
    if (look.numberOfLines != 1) {
        // The small addition lets a line fit when the area is a twentieth of a line short: 2.96
        // lines count as 3. At least one line is shown however low the area is.
        const int fitting = std::max(1, static_cast<int>(std::floor(area.size.height * perPoint / static_cast<float>(lineHeight) + 0.05f)));
        lines = look.numberOfLines == 0 ? fitting : std::min(look.numberOfLines, fitting);
    }
    TextStyle style;
    style.bold = look.font.bold;
    style.pixelSize = pixelSize;
    style.maxWidth = std::max(1, static_cast<int>(std::floor(area.size.width * perPoint + 0.5f)));
    style.maxLines = lines;
    style.alignment = static_cast<int>(look.alignment);
    // The colour is set in the texture, so text at full alpha needs no tinting when drawn.
    style.color = packedARGB(look.color);
    // Stays valid while the shadow's text is fetched below, since the cache never evicts a text
    // used in this frame.
    const TextTexture texture = painter_.texts().text(text, style);
    if (!texture.texture) return 0;
    const float width = static_cast<float>(texture.width) / perPoint;
    const float height = static_cast<float>(texture.height) / perPoint;
    if (measureOnly) return width;

    // The texture is only as wide as its widest line, so the block is placed here by the same
    // alignment: 40 wide, centred in 0 to 100, starts at 30.
    float x = area.minX();
    if (look.alignment == ui::TextAlignment::Center) x = area.midX() - width / 2;
    else if (look.alignment == ui::TextAlignment::Right) x = area.maxX() - width;
    const float y = area.midY() - height / 2;
    // The shadow is a second texture in its own colour, drawn first so that the text covers it.
    if (look.shadowColor.a > 0) {
        style.color = packedARGB(look.shadowColor);
        painter_.drawText(painter_.texts().text(text, style), {x + look.shadowOffset.width, y + look.shadowOffset.height}, perPoint,
                          c.m, c.alpha, c.still);
    }
    painter_.drawText(texture, {x, y}, perPoint, c.m, c.alpha, c.still);
    return width;
}

} // namespace sdl
