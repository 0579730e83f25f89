#include "platform/ui/Label.h"

#include <nlohmann/json.hpp>

namespace ui {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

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
