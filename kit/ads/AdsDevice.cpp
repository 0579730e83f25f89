/*
 * Answers the ad views' questions about the device by asking the platform afresh at each call;
 * nothing is kept between calls.
 */
#include "kit/ads/AdsDevice.h"

#include "platform/media/Image.h"
#include "platform/ui/Device.h"

namespace kit::adsdevice {

bool isTablet()
{
    // A device that does not offer the idiom query counts as no tablet.
    const auto* idiom = dynamic_cast<const ui::InterfaceIdiomCapable*>(&ui::Device::current());
    return idiom && idiom->userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

int frameWidth()
{
    const auto* screen = ui::Screen::mainScreen();
    return screen ? static_cast<int>(screen->bounds().size.width) : 0;
}

int frameHeight()
{
    const auto* screen = ui::Screen::mainScreen();
    return screen ? static_cast<int>(screen->bounds().size.height) : 0;
}

std::shared_ptr<media::Image> image(std::string_view name) { return media::Image::named(name); }

} // namespace kit::adsdevice
