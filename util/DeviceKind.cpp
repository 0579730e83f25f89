/*
 * Sorts the running device into tablet, tall phone or other phone from its interface idiom and the
 * main screen's height, both asked afresh on each call.
 */
#include <cmath>
#include <limits>

#include "platform/ui/Device.h"
#include "util/Util.h"

namespace Util {

namespace {

// A screen length in whole points, cut toward zero; held at the int's ends beyond its range.
int wholePoints(float length)
{
    if (std::isnan(length)) return 0;
    // As a float the int maximum rounds up to 2147483648, so `>=` also stops that value, which the
    // cast below could not represent.
    if (length >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (length <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(length);
}

} // namespace

bool isIPad()
{
    const auto* idiom = dynamic_cast<const ui::InterfaceIdiomCapable*>(&ui::Device::current());
    return idiom && idiom->userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

bool isIPhone5()
{
    // Tablets go first, since height alone cannot tell them from a tall phone.
    if (isIPad()) return false;
    return getFrameHeight() > 480;
}

int getFrameWidth()
{
    const ui::Screen* screen = ui::Screen::mainScreen();
    return screen ? wholePoints(screen->bounds().size.width) : 0;
}

int getFrameHeight()
{
    const ui::Screen* screen = ui::Screen::mainScreen();
    return screen ? wholePoints(screen->bounds().size.height) : 0;
}

DeviceKind getDeviceKind()
{
    if (isIPad()) return DeviceKind::Tablet;
    if (isIPhone5()) return DeviceKind::TallPhone;
    return DeviceKind::OtherPhone;
}

} // namespace Util
