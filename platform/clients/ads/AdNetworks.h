#pragma once

#include <memory>

#include "platform/clients/ads/AdMob.h"
#include "platform/clients/ads/Greystripe.h"
#include "platform/clients/ads/IAd.h"
#include "platform/clients/ads/MobFox.h"

namespace ads {

// Makes the four ad networks' objects. `standard()` gives the clients that talk to the ad
// servers of the settings; tests hand an ad controller scripted ones instead.
class AdNetworks {
public:
    virtual ~AdNetworks() = default;
    static std::shared_ptr<AdNetworks> standard();

    virtual std::shared_ptr<iad::BannerView> makeIAdBannerView(const ui::Rect& frame) = 0;
    virtual std::shared_ptr<iad::InterstitialAd> makeIAdInterstitialAd() = 0;
    virtual std::shared_ptr<admob::BannerView> makeAdMobBannerView(admob::AdSize size) = 0;
    virtual std::shared_ptr<admob::Interstitial> makeAdMobInterstitial() = 0;
    virtual std::shared_ptr<greystripe::BannerView> makeGreystripeBannerView(std::weak_ptr<greystripe::AdDelegate> delegate) = 0;
    virtual std::shared_ptr<greystripe::FullscreenAd> makeGreystripeFullscreenAd(std::weak_ptr<greystripe::AdDelegate> delegate) = 0;
    virtual std::shared_ptr<mobfox::BannerView> makeMobFoxBannerView() = 0;
    virtual std::shared_ptr<mobfox::VideoInterstitialViewController> makeMobFoxVideoInterstitial() = 0;
};

} // namespace ads
