/*
 * Keeps a button's looks in one four-slot array per kind of value, indexed by ControlState, and
 * draws from them. Setters write a single slot through setDrawn, and getters read through lookup,
 * which falls back to the normal state's slot. drawContent takes the present state and paints
 * background, image, title and glow in that order. drawnBounds gives the area this painting may
 * reach, so both must use the same glow radius. The property table at the end maps layout keys
 * onto the same setters.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/DamageRegion.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"

namespace ui {

Button::Button(ButtonType type) : type_(type), titleLabel_(std::make_shared<Label>())
{
    titleLabel_->setFont(Font::boldSystemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // A custom button's title is white unless set; a rounded one's is blue.
    titleColors_[0] = type == ButtonType::Custom ? Color::white() : Color{0.2f, 0.3f, 0.5f, 1};
}

Button::Button(const Rect& frame, ButtonType type) : Button(type) { setFrame(frame); }

void Button::setTitle(std::string title, ControlState state) { setDrawn(titles_[static_cast<std::size_t>(state)], std::move(title)); }

std::string Button::titleForState(ControlState state) const { return lookup(titles_, state).value_or(std::string()); }

// Answers true for a title set to an empty string, which titleForState can't tell from an unset
// one.
bool Button::hasTitle() const { return lookup(titles_, state()).has_value(); }

void Button::setTitleColor(const Color& color, ControlState state) { setDrawn(titleColors_[static_cast<std::size_t>(state)], color); }

Color Button::titleColorForState(ControlState state) const { return lookup(titleColors_, state).value_or(Color::white()); }

void Button::setImage(std::shared_ptr<media::Image> image, ControlState state)
{
    // A null image still fills the slot: the optional then holds a null pointer, so this state
    // shows no image instead of falling back to the normal one.
    setDrawn(images_[static_cast<std::size_t>(state)], std::move(image));
}

std::shared_ptr<media::Image> Button::imageForState(ControlState state) const
{
    return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<media::Image> image, ControlState state)
{
    setDrawn(backgroundImages_[static_cast<std::size_t>(state)], std::move(image));
}

std::shared_ptr<media::Image> Button::backgroundImageForState(ControlState state) const
{
    return lookup(backgroundImages_, state).value_or(nullptr);
}

Rect Button::drawnBounds() const
{
    const Rect b = bounds();
    // A shadow with zero alpha isn't drawn, so its offset is left out of the area.
    Rect area = textDrawnArea(b, titleLabel_->font(), titleLabel_->shadowColor().a > 0 ? titleLabel_->shadowOffset() : Size{});
    if (showsTouch_) {
        // The glow's radius is 0.6 of the shorter side, kept from 14 to 28 points. A 20 by 20
        // button gives 12, raised to 14, so the glow reaches 4 points past each edge. The area
        // depends on the setting alone, not on the highlight, so pressing the button doesn't
        // change it.
        const float radius = std::clamp(std::min(std::fabs(b.size.width), std::fabs(b.size.height)) * 0.6f, 14.0f, 28.0f);
        area = unionRect(area, {b.midX() - radius, b.midY() - radius, 2 * radius, 2 * radius});
    }
    return area;
}

void Button::drawContent(Canvas& canvas) const
{
    const Rect area = bounds();
    const ControlState shownState = state();
    const bool highlighted = shownState == ControlState::Highlighted;
    const bool disabled = shownState == ControlState::Disabled;
    // Without a picture of its own for the state, a pressed button's pictures darken and a
    // disabled one's fade, as the platform shows them.
    struct Shade {
        float light = 1, opacity = 1;
    };
    // A state has a picture of its own only if its pointer differs from the normal one; setting
    // the same image object for both still darkens or fades it. A button that glows when pressed
    // isn't darkened as well.
    auto shade = [&](const std::shared_ptr<media::Image>& shown, const std::shared_ptr<media::Image>& normal) {
        const bool own = shown != normal;
        if (highlighted && !own && !showsTouchWhenHighlighted()) return Shade{0.6f, 1};
        if (disabled && !own) return Shade{1, 0.45f};
        return Shade{};
    };

    const auto background = currentBackgroundImage();
    if (background) {
        const Shade s = shade(background, backgroundImageForState(ControlState::Normal));
        canvas.drawImage(*background, area, s.light, s.opacity);
    } else if (buttonType() == ButtonType::RoundedRect) {
        // The grey shape lies under a face inset by one point, which leaves a one-point outline. A
        // disabled face is drawn at 0.6 opacity, so the grey shows through it.
        canvas.fillRoundedRect(area, 9, {0.55f, 0.58f, 0.64f, 1});
        const Color face = highlighted ? Color{0.12f, 0.42f, 0.9f, 1} : Color::white();
        canvas.fillRoundedRect(area.insetBy(1, 1), 8, face, disabled ? 0.6f : 1);
    }

    // Only the font and shadow come from the label. Its own text, colour and alignment play no
    // part; the title is one centred line in the state's colour.
    TextLook title{titleLabel()->font(), TextAlignment::Center, 1, currentTitleColor(), titleLabel()->shadowColor(),
                   titleLabel()->shadowOffset()};
    // The pressed face is blue, so the title turns white to stay readable, even over a colour set
    // for the highlighted state. With a background picture there is no such face and the set
    // colour stands.
    if (buttonType() == ButtonType::RoundedRect && highlighted && !background) title.color = Color::white();
    // The colours are compared by value, so a disabled colour equal to the normal one fades too. A
    // different one is drawn as given.
    if (disabled && titleColorForState(ControlState::Disabled) == titleColorForState(ControlState::Normal)) title.color.a *= 0.45f;
    const std::string text = currentTitle();

    const auto image = currentImage();
    float imageWidth = 0, imageHeight = 0;
    if (image) {
        // fittedRect enlarges as well as shrinks, so the minimum with the image's own size keeps
        // small images unscaled. In a 100 by 40 area, a 20 by 20 image fits at 40 by 40 but stays
        // 20 by 20, while an 80 by 80 one shrinks to 40 by 40.
        const Rect fit = fittedRect({image->width(), image->height()}, area);
        imageWidth = std::min(image->width(), fit.size.width);
        imageHeight = std::min(image->height(), fit.size.height);
    }
    const float gap = image && !text.empty() ? 4.0f : 0.0f;
    // The image takes its width first and the title gets at most what remains after the gap.
    const float titleWidth = text.empty() ? 0 : std::min(canvas.measureText(text, title, area), area.size.width - imageWidth - gap);
    // Image, gap and title are centred as one block. In an area from 0 to 100, an image of 20, a
    // gap of 4 and a title of 36 make 60, so the image starts at 20 and the title at 44.
    const float left = area.midX() - (imageWidth + gap + titleWidth) / 2;
    if (image) {
        const Shade s = shade(image, imageForState(ControlState::Normal));
        canvas.drawImage(*image, {left, area.midY() - imageHeight / 2, imageWidth, imageHeight}, s.light, s.opacity);
    }
    if (!text.empty()) {
        const Rect titleArea = image ? Rect{left + imageWidth + gap, area.minY(), titleWidth, area.size.height} : area;
        canvas.drawText(text, title, titleArea);
    }
    // Painted last so that it lies over the title and pictures.
    if (highlighted && showsTouchWhenHighlighted())
        canvas.fillGlow(area.center(), std::clamp(std::min(area.size.width, area.size.height) * 0.6f, 14.0f, 28.0f), {1, 1, 1, 0.8f});
}

void Button::describeForDriver(nlohmann::json& out) const
{
    Control::describeForDriver(out);
    // The values are those of the present state after the fallback; a picture key is left out when
    // the state shows none.
    out["title"] = currentTitle();
    out["titleColor"] = currentTitleColor().hex();
    out["font"] = {{"bold", titleLabel_->font().bold}, {"size", titleLabel_->font().size}};
    if (auto image = currentImage()) out["image"] = image->name();
    if (auto image = currentBackgroundImage()) out["backgroundImage"] = image->name();
}

namespace {
// The state is a template argument, so the table below can name a ready function for each state.
template <ControlState S>
void buttonTitle(Button& b, const nlohmann::json& j) { b.setTitle(layout::text(j), S); }
template <ControlState S>
void buttonTitleColor(Button& b, const nlohmann::json& j) { b.setTitleColor(layout::color(j), S); }
template <ControlState S>
void buttonImage(Button& b, const nlohmann::json& j) { b.setImage(layout::image(j), S); }
template <ControlState S>
void buttonBackground(Button& b, const nlohmann::json& j) { b.setBackgroundImage(layout::image(j), S); }
} // namespace

const layout::ClassInfo& Button::layoutClass()
{
    // Static because the class info below is given its address.
    static const std::vector<layout::Property> properties = {
        layout::property<Button>("title", buttonTitle<ControlState::Normal>),
        layout::property<Button>("highlightedTitle", buttonTitle<ControlState::Highlighted>),
        layout::property<Button>("selectedTitle", buttonTitle<ControlState::Selected>),
        layout::property<Button>("disabledTitle", buttonTitle<ControlState::Disabled>),
        layout::property<Button>("titleColor", buttonTitleColor<ControlState::Normal>),
        layout::property<Button>("highlightedTitleColor", buttonTitleColor<ControlState::Highlighted>),
        layout::property<Button>("selectedTitleColor", buttonTitleColor<ControlState::Selected>),
        layout::property<Button>("disabledTitleColor", buttonTitleColor<ControlState::Disabled>),
        layout::property<Button>("image", buttonImage<ControlState::Normal>),
        layout::property<Button>("highlightedImage", buttonImage<ControlState::Highlighted>),
        layout::property<Button>("selectedImage", buttonImage<ControlState::Selected>),
        layout::property<Button>("disabledImage", buttonImage<ControlState::Disabled>),
        layout::property<Button>("backgroundImage", buttonBackground<ControlState::Normal>),
        layout::property<Button>("highlightedBackgroundImage", buttonBackground<ControlState::Highlighted>),
        layout::property<Button>("selectedBackgroundImage", buttonBackground<ControlState::Selected>),
        layout::property<Button>("disabledBackgroundImage", buttonBackground<ControlState::Disabled>),
        layout::property<Button>("font", [](Button& v, const nlohmann::json& j) { v.titleLabel()->setFont(layout::font(j)); }),
        layout::property<Button>("showsTouchWhenHighlighted", [](Button& v, const nlohmann::json& j) { v.setShowsTouchWhenHighlighted(layout::boolean(j)); }),
    };
    static const layout::ClassInfo info = layout::describeClass<Button>("Button", &Control::layoutClass(), &properties);
    return info;
}

} // namespace ui
