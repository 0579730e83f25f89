/*
 * Draws a text with an optional shadow and works out how far the drawing reaches beyond the view's
 * bounds. drawContent lays the text out in the bounds themselves, while drawnBounds reports the
 * larger area. The font, shadow colour and shadow offset feed that area, so their setters use
 * setDrawnArea; text, colour, alignment and line count use setDrawn.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/DamageRegion.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"

namespace ui {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// With a 17 point font and bounds 20 high, 17 * 1.5 - 20 = 5.5, so 2.75 is added above and below:
// y runs from -2.75 to 22.75. A shadow offset of (0, -1) stretches the top to -3.75. Bounds 30
// high already have room and grow by nothing.
Rect textDrawnArea(const Rect& bounds, const Font& font, Size shadowOffset)
{
    // A line of text takes about 1.3 times the font size; leave room for 1.5.
    const float spill = std::max(0.0f, font.size * 1.5f - std::fabs(bounds.size.height)) / 2;
    // A negative inset grows the rectangle; the width is left alone.
    const Rect area = bounds.insetBy(0, -spill);
    const Rect shadow{area.origin.x + shadowOffset.width, area.origin.y + shadowOffset.height, area.size.width, area.size.height};
    return unionRect(area, shadow);
}

// Without a visible shadow the offset passed is zero, so the shadow's rectangle coincides with the
// text's and the union adds nothing. A new property that moves or enlarges the drawing has to be
// counted here as well.
Rect Label::drawnBounds() const { return shadowColor_.a > 0 ? textDrawnArea(bounds(), font_, shadowOffset_) : textDrawnArea(bounds(), font_, {}); }

void Label::drawContent(Canvas& canvas) const
{
    canvas.drawText(text_, {font_, alignment_, numberOfLines_, textColor_, shadowColor_, shadowOffset_}, bounds());
}

void Label::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["text"] = text_;
    out["font"] = {{"bold", font_.bold}, {"size", font_.size}};
    out["textColor"] = textColor_.hex();
    // Indexed by the number of the enum value, so the names must keep the order of TextAlignment,
    // and a new value needs an entry here and in the layout choices below.
    static const char* const kAlign[] = {"left", "center", "right"};
    out["alignment"] = kAlign[static_cast<int>(alignment_)];
}

const layout::ClassInfo& Label::layoutClass()
{
    static const std::vector<layout::Property> properties = {
        layout::property<Label>("text", [](Label& v, const nlohmann::json& j) { v.setText(layout::text(j)); }),
        layout::property<Label>("font", [](Label& v, const nlohmann::json& j) { v.setFont(layout::font(j)); }),
        layout::property<Label>("textColor", [](Label& v, const nlohmann::json& j) { v.setTextColor(layout::color(j)); }),
        layout::property<Label>("textAlignment",
                                [](Label& v, const nlohmann::json& j) {
                                    v.setTextAlignment(layout::choice<TextAlignment>(
                                        j, {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}}));
                                }),
        layout::property<Label>("baselineAdjustment",
                                [](Label& v, const nlohmann::json& j) {
                                    v.setBaselineAdjustment(layout::choice<BaselineAdjustment>(j, {{"alignBaselines", BaselineAdjustment::AlignBaselines},
                                                                                                  {"alignCenters", BaselineAdjustment::AlignCenters},
                                                                                                  {"none", BaselineAdjustment::None}}));
                                }),
        layout::property<Label>("shadowColor", [](Label& v, const nlohmann::json& j) { v.setShadowColor(layout::color(j)); }),
        layout::property<Label>("shadowOffset", [](Label& v, const nlohmann::json& j) { v.setShadowOffset(layout::size(j)); }),
        layout::property<Label>("numberOfLines",
                                [](Label& v, const nlohmann::json& j) {
                                    const int lines = layout::integer(j);
                                    // Zero is let through, as it means no limit. The check stands
                                    // before the setter, which takes any number, so a refused
                                    // value leaves the label as it was.
                                    if (lines < 0) throw layout::ValueError("a number of lines below 0");
                                    v.setNumberOfLines(lines);
                                }),
    };
    static const layout::ClassInfo info = layout::describeClass<Label>("Label", &View::layoutClass(), &properties);
    return info;
}

} // namespace ui
