#include "platform/ui/LayoutClasses.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui::layout {

namespace {

// The classes layout files may name, in the order messages list them. Each describes itself
// (its name, properties and base) in its own file.
const std::vector<const ClassInfo*>& classes()
{
    static const std::vector<const ClassInfo*> all = {
        &View::layoutClass(),       &Window::layoutClass(),     &Label::layoutClass(),
        &ImageView::layoutClass(),  &Control::layoutClass(),    &Button::layoutClass(),
        &ScrollView::layoutClass(), &ActivityIndicatorView::layoutClass(), &NavigationBar::layoutClass(),
    };
    return all;
}

} // namespace

const ClassInfo* findClass(const std::string& name)
{
    for (const ClassInfo* info : classes())
        if (info->name == name) return info;
    return nullptr;
}

std::string classNames()
{
    std::string all;
    for (const ClassInfo* info : classes()) all += (all.empty() ? "" : ", ") + info->name;
    return all;
}

} // namespace ui::layout
