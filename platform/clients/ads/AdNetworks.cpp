/*
 * Forwards each request for an ad object to the client of its network, so that callers depend on
 * the AdNetworks interface alone. The factory keeps no ads and no settings of its own; what it
 * makes belongs to the caller.
 */
#include "platform/clients/ads/AdNetworks.h"

#include "platform/clients/ads/AdMobClient.h"
#include "platform/clients/ads/GreystripeClient.h"
#include "platform/clients/ads/IAdClient.h"
#include "platform/clients/ads/MobFoxClient.h"

namespace ads {

namespace {

class ServedAdNetworks final : public AdNetworks {
public:
    std::shared_ptr<iad::BannerView> makeIAdBannerView(const ui::Rect& frame) override
    {
        return iad::makeServedBannerView(frame);
    }
    std::shared_ptr<iad::InterstitialAd> makeIAdInterstitialAd() override { return iad::makeServedInterstitialAd(); }
    std::shared_ptr<admob::BannerView> makeAdMobBannerView(admob::AdSize size) override
    {
        return admob::makeServedBannerView(size);
    }
    std::shared_ptr<admob::Interstitial> makeAdMobInterstitial() override { return admob::makeServedInterstitial(); }
    // The delegate is a constructor argument here, unlike the AdMob banner's, which is set
    // afterwards; it stays weak all the way, so making the ad does not keep its delegate alive.
    std::shared_ptr<greystripe::BannerView> makeGreystripeBannerView(std::weak_ptr<greystripe::AdDelegate> delegate) override
    {
        return greystripe::makeServedBannerView(std::move(delegate));
    }
    std::shared_ptr<greystripe::FullscreenAd> makeGreystripeFullscreenAd(std::weak_ptr<greystripe::AdDelegate> delegate) override
    {
        return greystripe::makeServedFullscreenAd(std::move(delegate));
    }
    std::shared_ptr<mobfox::BannerView> makeMobFoxBannerView() override { return mobfox::makeServedBannerView(); }
    std::shared_ptr<mobfox::VideoInterstitialViewController> makeMobFoxVideoInterstitial() override
    {
        return mobfox::makeServedVideoInterstitial();
    }
};

} // namespace

// Built on the first call and shared by later ones; the factory has no fields, so its users cannot
// affect each other through it.
std::shared_ptr<AdNetworks> AdNetworks::standard()
{
    static const auto networks = std::make_shared<ServedAdNetworks>();
    return networks;
}

} // namespace ads
