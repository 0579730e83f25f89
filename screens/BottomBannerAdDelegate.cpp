/*
 * Passes the banner's callbacks on to the menu controller. Each handler locks the weak link for
 * itself, so once the menu is gone the publisher id is empty and the other calls do nothing.
 */
#include "screens/BottomBannerAdDelegate.h"

#include "screens/RootViewController.h"

namespace screens {

std::string BottomBannerAdDelegate::publisherIdForMobFoxBannerView(ads::mobfox::BannerView&)
{
    const auto menu = menu_.lock();
    return menu ? menu->MobFoxAppID() : std::string();
}

void BottomBannerAdDelegate::mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView&)
{
    if (const auto menu = menu_.lock()) menu->adPressed();
}

void BottomBannerAdDelegate::mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView&)
{
    if (const auto menu = menu_.lock()) menu->adDismissed();
}

} // namespace screens
