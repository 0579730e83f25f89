#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/DamageRegion.h"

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

bool Button::hasTitle() const { return lookup(titles_, state()).has_value(); }

void Button::setTitleColor(const Color& color, ControlState state) { setDrawn(titleColors_[static_cast<std::size_t>(state)], color); }

Color Button::titleColorForState(ControlState state) const { return lookup(titleColors_, state).value_or(Color::white()); }

void Button::setImage(std::shared_ptr<media::Image> image, ControlState state)
{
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
    Rect area = textDrawnArea(b, titleLabel_->font(), titleLabel_->shadowColor().a > 0 ? titleLabel_->shadowOffset() : Size{});
    if (showsTouch_) {
        const float radius = std::clamp(std::min(std::fabs(b.size.width), std::fabs(b.size.height)) * 0.6f, 14.0f, 28.0f);
        area = unionRect(area, {b.midX() - radius, b.midY() - radius, 2 * radius, 2 * radius});
    }
    return area;
}

void Button::describeForDriver(nlohmann::json& out) const
{
    Control::describeForDriver(out);
    out["title"] = currentTitle();
    out["titleColor"] = currentTitleColor().hex();
    out["font"] = {{"bold", titleLabel_->font().bold}, {"size", titleLabel_->font().size}};
    if (auto image = currentImage()) out["image"] = image->name();
    if (auto image = currentBackgroundImage()) out["backgroundImage"] = image->name();
}

} // namespace ui
