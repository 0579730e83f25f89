#include "platform/backend/sdl/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/backend/sdl/PageCurl.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {
constexpr float kInvisibleAlpha = 1.0f / 512;

ui::Color withAlpha(ui::Color color, float alpha)
{
    color.a *= alpha;
    return color;
}

ui::Color tint(float light, float alpha) { return {light, light, light, alpha}; }

ui::Color mix(const ui::Color& a, const ui::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::uint32_t packedARGB(const ui::Color& color)
{
    const SDL_Color c = toSDLColor(color);
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

float pixelsPerPoint(const ui::Transform& m) { return std::sqrt(std::fabs(m.determinant())); }

// What identifies the screen shown: the window's top views and their subviews, with the page a
// running curl takes away.
std::size_t screenKey(const ui::Window& window)
{
    std::size_t key = 0;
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
    const ui::Rect bounds = view.bounds();
    const ui::Point center = view.presentationCenter();
    return ui::Transform::makeTranslation(-bounds.midX(), -bounds.midY())
        .concat(view.presentationTransform())
        .concat(ui::Transform::makeTranslation(center.x, center.y))
        .concat(parent);
}

ui::Rect fitted(ui::Size content, const ui::Rect& area)
{
    if (content.width <= 0 || content.height <= 0) return area;
    const float scale = std::min(area.size.width / content.width, area.size.height / content.height);
    const ui::Size size{content.width * scale, content.height * scale};
    return {area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height};
}
} // namespace

SDL_Rect outputPixels(const ui::Rect& points, const ui::Transform& toPixels, int width, int height)
{
    const ui::Rect box = toPixels.applyToRect(points);
    auto clampTo = [](float v, int most) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most))); };
    const int x0 = clampTo(std::floor(box.minX()) - 1, width), y0 = clampTo(std::floor(box.minY()) - 1, height);
    const int x1 = clampTo(std::ceil(box.maxX()) + 1, width), y1 = clampTo(std::ceil(box.maxY()) + 1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

FrameReport ViewPainter::paint(const ui::Window& window, float scale, double now)
{
    now_ = now;
    report_ = {};
    painter_.beginFrame(ui::Color::black());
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
    painter_.pushClip(window.bounds(), toPixels);
    if (!painter_.isClippedAway()) paintView(window, Context{toPixels, 1, true});
    painter_.popClip();
    painter_.endFrame();
    return report_;
}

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
    c.alpha = parent.alpha * view.presentationAlpha();
    if (c.alpha < kInvisibleAlpha) return;
    const ui::Transform shown = view.presentationTransform();
    c.still = parent.still && shown == view.transform();
    c.restScale = parent.restScale * pixelsPerPoint(view.transform());
    c.m = viewTransform(view, parent.m);
    if (std::fabs(c.m.determinant()) < 1e-9f) return; // squashed flat: nothing to see

    if (painter_.isVisible(view.bounds(), c.m)) paintContent(view, c);
    paintSubviews(view, c);
}

void ViewPainter::paintContent(const ui::View& view, const Context& c)
{
    const ui::Rect bounds = view.bounds();
    painter_.fillRect(bounds, c.m, withAlpha(view.backgroundColor(), c.alpha));
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) return paintLabel(*label, c);
    if (const auto* image = dynamic_cast<const ui::ImageView*>(&view)) return paintImageView(*image, c);
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return paintButton(*button, c);
    if (const auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(&view)) return paintActivityIndicator(*spinner, c);
    if (const auto* bar = dynamic_cast<const ui::NavigationBar*>(&view)) return paintNavigationBar(*bar, c);
    if (const auto* web = dynamic_cast<const ui::WebView*>(&view)) return paintWebView(*web, c);
}

void ViewPainter::paintWebView(const ui::WebView& view, const Context& c)
{
    // Pixels per point of the view's own coordinates, its transform included.
    const float scale = std::sqrt(std::fabs(c.m.determinant()));
    const web::Picture picture = view.drawPage(scale);
    if (picture.empty()) return;
    SDL_Texture* texture = SDL_CreateTexture(painter_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.width, picture.height);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
    painter_.drawTexture(texture, view.bounds(), c.m, tint(1, c.alpha));
    SDL_DestroyTexture(texture);
}

void ViewPainter::paintSubviews(const ui::View& view, const Context& c)
{
    const bool clips = view.clipsToBounds();
    if (clips) {
        painter_.pushClip(view.bounds(), c.m);
        if (painter_.isClippedAway()) {
            painter_.popClip();
            return;
        }
    }
    const ui::RunningTransition* transition = view.runningTransition();
    const double progress = transition ? transition->progress(now_) : 1.0;
    if (transition && progress < 1) {
        // Curling up takes the old page away from over the new one; curling down lays the new
        // page over the old one.
        const bool up = transition->kind == ui::TransitionKind::CurlUp;
        const auto& under = up ? view.subviews() : transition->oldSubviews;
        const auto& sheet = up ? transition->oldSubviews : view.subviews();
        for (const auto& subview : under) paintView(*subview, c);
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
    const ui::Transform toSheet = ui::Transform::makeTranslation(-page.minX(), -page.minY())
                                      .concat(ui::Transform::makeScale(static_cast<float>(width) / page.size.width,
                                                                       static_cast<float>(height) / page.size.height));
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
    painter_.fillShape(pieces.shadow.data(), pieces.shadow.size(), c.m);
    painter_.drawTexturedShape(sheet, pieces.flat.data(), pieces.flat.size(), c.m);
    painter_.drawTexturedShape(sheet, pieces.flap.data(), pieces.flap.size(), c.m);
    painter_.fillShape(pieces.back.data(), pieces.back.size(), c.m);
}

float ViewPainter::paintText(std::string_view text, const TextLook& look, const ui::Rect& area, const Context& c, bool measureOnly)
{
    if (text.empty() || look.font.size <= 0) return 0;
    // Set at the size the text has on screen at rest, so it is sharp at every scale. While a
    // transform animates, the text keeps its resting size and is drawn scaled: one texture for
    // the whole animation, not one per frame. An animation to nothing has no resting size; then
    // the size on screen serves.
    auto sizeAt = [&look](float scale) { return static_cast<int>(std::lround(look.font.size * scale)); };
    int pixelSize = sizeAt(pixelsPerPoint(c.m));
    if (!c.still && sizeAt(c.restScale) >= 2) pixelSize = sizeAt(c.restScale);
    if (pixelSize < 2) return 0;
    const float perPoint = static_cast<float>(pixelSize) / look.font.size;
    const int lineHeight = TextTextures::lineHeight(look.font.bold, pixelSize);
    if (lineHeight <= 0) return 0;
    int lines = 1;
    if (look.numberOfLines != 1) {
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
    const TextTexture texture = painter_.texts().text(text, style);
    if (!texture.texture) return 0;
    const float width = static_cast<float>(texture.width) / perPoint;
    const float height = static_cast<float>(texture.height) / perPoint;
    if (measureOnly) return width;

    float x = area.minX();
    if (look.alignment == ui::TextAlignment::Center) x = area.midX() - width / 2;
    else if (look.alignment == ui::TextAlignment::Right) x = area.maxX() - width;
    const float y = area.midY() - height / 2;
    if (look.shadowColor.a > 0) {
        style.color = packedARGB(look.shadowColor);
        painter_.drawText(painter_.texts().text(text, style), {x + look.shadowOffset.width, y + look.shadowOffset.height}, perPoint,
                          c.m, c.alpha, c.still);
    }
    painter_.drawText(texture, {x, y}, perPoint, c.m, c.alpha, c.still);
    return width;
}

void ViewPainter::paintLabel(const ui::Label& label, const Context& c)
{
    TextLook look{label.font(), label.textAlignment(), label.numberOfLines(), label.textColor(), label.shadowColor(),
                  label.shadowOffset()};
    paintText(label.text(), look, label.bounds(), c);
}

void ViewPainter::paintImageView(const ui::ImageView& view, const Context& c)
{
    const auto& image = view.image();
    if (!image) return;
    ui::Rect area = view.bounds();
    if (view.contentMode() == ui::ContentMode::ScaleAspectFit) area = fitted({image->width(), image->height()}, area);
    painter_.drawImage(*image, area, c.m, tint(1, c.alpha), c.still);
}

void ViewPainter::paintButton(const ui::Button& button, const Context& c)
{
    const ui::Rect bounds = button.bounds();
    const ui::ControlState state = button.state();
    const bool highlighted = state == ui::ControlState::Highlighted;
    const bool disabled = state == ui::ControlState::Disabled;
    // Without a picture of its own for the state, a pressed button's pictures darken and a
    // disabled one's fade, as the platform shows them.
    auto look = [&](const std::shared_ptr<media::Image>& shown, const std::shared_ptr<media::Image>& normal) {
        const bool own = shown != normal;
        if (highlighted && !own && !button.showsTouchWhenHighlighted()) return tint(0.6f, c.alpha);
        if (disabled && !own) return tint(1, c.alpha * 0.45f);
        return tint(1, c.alpha);
    };

    const auto background = button.currentBackgroundImage();
    if (background) {
        painter_.drawImage(*background, bounds, c.m,
                           look(background, button.backgroundImageForState(ui::ControlState::Normal)), c.still);
    } else if (button.buttonType() == ui::ButtonType::RoundedRect) {
        painter_.fillRoundedRect(bounds, 9, c.m, withAlpha({0.55f, 0.58f, 0.64f, 1}, c.alpha));
        const ui::Color face = highlighted ? ui::Color{0.12f, 0.42f, 0.9f, 1} : ui::Color::white();
        painter_.fillRoundedRect(bounds.insetBy(1, 1), 8, c.m, withAlpha(face, c.alpha * (disabled ? 0.6f : 1)));
    }

    TextLook title{button.titleLabel()->font(), ui::TextAlignment::Center, 1, button.currentTitleColor(),
                   button.titleLabel()->shadowColor(), button.titleLabel()->shadowOffset()};
    if (button.buttonType() == ui::ButtonType::RoundedRect && highlighted && !background) title.color = ui::Color::white();
    if (disabled && button.titleColorForState(ui::ControlState::Disabled) == button.titleColorForState(ui::ControlState::Normal))
        title.color.a *= 0.45f;
    const std::string text = button.currentTitle();

    const auto image = button.currentImage();
    float imageWidth = 0, imageHeight = 0;
    if (image) {
        const ui::Rect fit = fitted({image->width(), image->height()}, bounds);
        imageWidth = std::min(image->width(), fit.size.width);
        imageHeight = std::min(image->height(), fit.size.height);
    }
    const float gap = image && !text.empty() ? 4.0f : 0.0f;
    const float titleWidth = text.empty() ? 0 : std::min(paintText(text, title, bounds, c, true), bounds.size.width - imageWidth - gap);
    const float left = bounds.midX() - (imageWidth + gap + titleWidth) / 2;
    if (image) {
        painter_.drawImage(*image, {left, bounds.midY() - imageHeight / 2, imageWidth, imageHeight}, c.m,
                           look(image, button.imageForState(ui::ControlState::Normal)), c.still);
    }
    if (!text.empty()) {
        const ui::Rect area = image ? ui::Rect{left + imageWidth + gap, bounds.minY(), titleWidth, bounds.size.height} : bounds;
        paintText(text, title, area, c);
    }
    if (highlighted && button.showsTouchWhenHighlighted())
        painter_.fillGlow(bounds.center(), std::clamp(std::min(bounds.size.width, bounds.size.height) * 0.6f, 14.0f, 28.0f), c.m,
                          withAlpha({1, 1, 1, 0.8f}, c.alpha));
}

void ViewPainter::paintActivityIndicator(const ui::ActivityIndicatorView& view, const Context& c)
{
    constexpr int kSpokes = 12;
    const ui::Rect bounds = view.bounds();
    const float radius = std::min(bounds.size.width, bounds.size.height) / 2;
    if (radius <= 0) return;
    const ui::Color color = view.style() == ui::ActivityIndicatorStyle::Gray ? ui::Color::gray() : ui::Color::white();
    // The bright spoke steps round once a second; those behind it fade.
    const int lead = view.isAnimating() ? static_cast<int>(std::floor(now_ * kSpokes)) % kSpokes : 0;
    if (view.isAnimating()) report_.moving = true;
    const ui::Point center = bounds.center();
    const float inner = radius * 0.45f, outer = radius * 0.95f, half = radius * 0.09f;
    for (int i = 0; i < kSpokes; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kSpokes - std::numbers::pi_v<float> / 2;
        const ui::Point u{std::cos(angle), std::sin(angle)}, v{-u.y, u.x};
        const int behind = view.isAnimating() ? (lead - i + kSpokes) % kSpokes : kSpokes / 2;
        const ui::Color spoke = withAlpha(color, c.alpha * (1.0f - 0.8f * static_cast<float>(behind) / kSpokes));
        const ShapePoint points[4] = {
            {{center.x + u.x * inner + v.x * half, center.y + u.y * inner + v.y * half}, spoke, {}},
            {{center.x + u.x * outer + v.x * half, center.y + u.y * outer + v.y * half}, spoke, {}},
            {{center.x + u.x * outer - v.x * half, center.y + u.y * outer - v.y * half}, spoke, {}},
            {{center.x + u.x * inner - v.x * half, center.y + u.y * inner - v.y * half}, spoke, {}},
        };
        painter_.fillShape(points, 4, c.m);
    }
}

void ViewPainter::paintNavigationBar(const ui::NavigationBar& bar, const Context& c)
{
    const ui::Rect bounds = bar.bounds();
    const ui::Color base = bar.tintColor().value_or(ui::Color{0.36f, 0.45f, 0.6f, 1});
    const ui::Color top = withAlpha(mix(base, ui::Color::white(), 0.3f), c.alpha);
    const ui::Color bottom = withAlpha(base, c.alpha);
    const ShapePoint face[4] = {{{bounds.minX(), bounds.minY()}, top, {}},
                                {{bounds.maxX(), bounds.minY()}, top, {}},
                                {{bounds.maxX(), bounds.maxY()}, bottom, {}},
                                {{bounds.minX(), bounds.maxY()}, bottom, {}}};
    painter_.fillShape(face, 4, c.m);
    painter_.fillRect({bounds.minX(), bounds.maxY() - 1, bounds.size.width, 1}, c.m,
                      withAlpha(mix(base, ui::Color::black(), 0.4f), c.alpha));

    const auto item = bar.topItem();
    if (!item) return;
    const ui::Rect left = bar.leftItemFrame();
    const float side = left.size.width > 0 ? left.maxX() + 8 : 8;
    paintText(item->title(), {ui::Font::boldSystemFont(20), ui::TextAlignment::Center, 1, ui::Color::white(),
                              {0, 0, 0, 0.5f}, {0, -1}},
              {bounds.minX() + side, bounds.minY(), bounds.size.width - 2 * side, bounds.size.height}, c);
    if (const auto& button = item->leftBarButtonItem(); button && left.size.width > 0) {
        // The button's face is a shade of the bar; its tint colours the title, as on the
        // flat bars of later systems, so a white tint on a light face never hides the title.
        const ui::Color buttonFace = mix(base, ui::Color::black(), 0.15f);
        painter_.fillRoundedRect(left, 5, c.m, withAlpha(bar.isLeftItemPressed() ? mix(buttonFace, ui::Color::black(), 0.35f) : buttonFace, c.alpha));
        paintText(button->title(), {ui::Font::boldSystemFont(12), ui::TextAlignment::Center, 1,
                                    button->tintColor().value_or(ui::Color::white()), ui::Color::clear(), {}},
                  left, c);
    }
}

} // namespace sdl
