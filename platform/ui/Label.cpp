#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/DamageRegion.h"

namespace ui {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

Rect textDrawnArea(const Rect& bounds, const Font& font, Size shadowOffset)
{
    // A line of text takes about 1.3 times the font size; leave room for 1.5.
    const float spill = std::max(0.0f, font.size * 1.5f - std::fabs(bounds.size.height)) / 2;
    const Rect area = bounds.insetBy(0, -spill);
    const Rect shadow{area.origin.x + shadowOffset.width, area.origin.y + shadowOffset.height, area.size.width, area.size.height};
    return unionRect(area, shadow);
}

Rect Label::drawnBounds() const { return shadowColor_.a > 0 ? textDrawnArea(bounds(), font_, shadowOffset_) : textDrawnArea(bounds(), font_, {}); }

void Label::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["text"] = text_;
    out["font"] = {{"bold", font_.bold}, {"size", font_.size}};
    out["textColor"] = textColor_.hex();
    static const char* const kAlign[] = {"left", "center", "right"};
    out["alignment"] = kAlign[static_cast<int>(alignment_)];
}

} // namespace ui
