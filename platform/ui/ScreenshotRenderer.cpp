/*
 * Keeps one renderer for the whole process, created empty on first use and replaced as a whole by
 * each install.
 */
#include "platform/ui/ScreenshotRenderer.h"

namespace ui {

namespace {
ScreenshotRenderer& installedRenderer()
{
    static ScreenshotRenderer renderer;
    return renderer;
}
} // namespace

void setScreenshotRenderer(ScreenshotRenderer renderer) { installedRenderer() = std::move(renderer); }

const ScreenshotRenderer& screenshotRenderer() { return installedRenderer(); }

} // namespace ui
