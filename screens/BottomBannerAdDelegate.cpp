#include "screens/BottomBannerAdDelegate.h"

#include "screens/RootViewController.h"
#include "screens/ShellAccess.h"

namespace screens {

std::string BottomBannerAdDelegate::publisherIdForMobFoxBannerView(ads::mobfox::BannerView&)
{
    const auto menu = sharedRootVC();
    return menu ? menu->MobFoxAppID() : std::string();
}

void BottomBannerAdDelegate::mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView&)
{
    if (const auto menu = sharedRootVC()) menu->adPressed();
}

void BottomBannerAdDelegate::mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView&)
{
    if (const auto menu = sharedRootVC()) menu->adDismissed();
}

} // namespace screens
