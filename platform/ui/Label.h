#pragma once

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

enum class BaselineAdjustment { AlignBaselines = 0, AlignCenters = 1, None = 2 };

// Where a text laid out in `bounds` may draw: a line taller than the bounds spills over them
// up and down, and a shadow lies `shadowOffset` away.
Rect textDrawnArea(const Rect& bounds, const Font& font, Size shadowOffset);

// A text. It takes no touches of its own.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    std::string className() const override { return "Label"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    const std::string& text() const { return text_; }
    void setText(std::string text) { setDrawn(text_, std::move(text)); }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { setDrawnArea(font_, font); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { setDrawn(textColor_, color); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { setDrawn(alignment_, alignment); }
    BaselineAdjustment baselineAdjustment() const { return baseline_; }
    void setBaselineAdjustment(BaselineAdjustment adjustment) { baseline_ = adjustment; }
    // No shadow while the shadow colour is clear.
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color) { setDrawnArea(shadowColor_, color); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { setDrawnArea(shadowOffset_, offset); }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { setDrawn(numberOfLines_, lines); }

    void drawContent(Canvas& canvas) const override;
    void describeForDriver(nlohmann::json& out) const override;

protected:
    // A line taller than the bounds spills over them, and so does the shadow.
    Rect drawnBounds() const override;

private:
    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    BaselineAdjustment baseline_ = BaselineAdjustment::AlignBaselines;
    Color shadowColor_ = Color::clear();
    Size shadowOffset_{0, -1};
    int numberOfLines_ = 1;
};

} // namespace ui
