/*
 * Converts the stored window points on request; the null source view makes convertPointFrom read
 * them as root coordinates.
 */
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

Point Touch::locationInView(const View* view) const
{
    if (!view) return location_;
    return view->convertPointFrom(location_, nullptr);
}

Point Touch::previousLocationInView(const View* view) const
{
    if (!view) return previous_;
    return view->convertPointFrom(previous_, nullptr);
}

} // namespace ui
