#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { Custom = 0, RoundedRect = 1 };

// A button with a title, title colour, image and background image per state. A state without
// its own value shows the normal state's. The title label carries the font; it is not one of
// the button's subviews: a backend draws the current title with it.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

    std::string className() const override { return "Button"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();
    ButtonType buttonType() const { return type_; }

    void setTitle(std::string title, ControlState state);
    std::string titleForState(ControlState state) const;
    // The title of the present state; empty when there is none.
    std::string currentTitle() const { return titleForState(state()); }
    bool hasTitle() const;

    void setTitleColor(const Color& color, ControlState state);
    Color titleColorForState(ControlState state) const;
    Color currentTitleColor() const { return titleColorForState(state()); }

    void setImage(std::shared_ptr<media::Image> image, ControlState state);
    std::shared_ptr<media::Image> imageForState(ControlState state) const;
    std::shared_ptr<media::Image> currentImage() const { return imageForState(state()); }

    void setBackgroundImage(std::shared_ptr<media::Image> image, ControlState state);
    std::shared_ptr<media::Image> backgroundImageForState(ControlState state) const;
    std::shared_ptr<media::Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label whose font the title is drawn with.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    // A glow over the button while it is highlighted.
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool shows) { setDrawnArea(showsTouch_, shows); }

    void drawContent(Canvas& canvas) const override;
    void describeForDriver(nlohmann::json& out) const override;

protected:
    // The title may spill over the bounds as a label's does; the glow of a pressed button
    // reaches past a small one's.
    Rect drawnBounds() const override;

private:
    template <class T>
    using PerState = std::array<std::optional<T>, 4>;
    template <class T>
    static std::optional<T> lookup(const PerState<T>& values, ControlState state)
    {
        const auto& own = values[static_cast<std::size_t>(state)];
        return own ? own : values[0];
    }

    ButtonType type_;
    PerState<std::string> titles_;
    PerState<Color> titleColors_;
    PerState<std::shared_ptr<media::Image>> images_;
    PerState<std::shared_ptr<media::Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    bool showsTouch_ = false;
};

} // namespace ui
