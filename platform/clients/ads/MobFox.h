#pragma once

#include <memory>
#include <string>

#include "platform/clients/ads/AdCapabilities.h"
#include "platform/clients/ads/AdReply.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// MobFox: the banner view and the video interstitial controller. Both send the publisher id
// that their delegate gives with every request.
namespace ads::mobfox {

class BannerView;
class VideoInterstitialViewController;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual std::string publisherIdForMobFoxBannerView(BannerView& banner) = 0;
    virtual void mobfoxBannerViewDidLoadMobFoxAd(BannerView& banner) {}
    // A later ad of the banner's own refreshing has loaded.
    virtual void mobfoxBannerViewDidLoadRefreshedAd(BannerView& banner) {}
    virtual void mobfoxBannerViewDidFailToReceiveAdWithError(BannerView& banner, const AdError& error) {}
    // The user tapped the ad; its own screen is about to open.
    virtual void mobfoxBannerViewActionWillPresent(BannerView& banner) {}
    // The ad's own screen has closed.
    virtual void mobfoxBannerViewActionDidFinish(BannerView& banner) {}
};

// The banner view (320 x 50 points; 728 x 90 on tablets). The ad server answers with an ad and
// may ask the banner to refresh itself after some seconds.
class BannerView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "MobFoxBannerView"; }

    virtual void setRequestURL(const std::string& url) = 0;
    // On by default: assigning a delegate then starts a request by itself.
    virtual void setAllowDelegateAssignmentToRequestAd(bool allow) = 0;
    virtual void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) = 0;
    virtual void requestAd() = 0;
};

class VideoInterstitialViewControllerDelegate {
public:
    virtual ~VideoInterstitialViewControllerDelegate() = default;
    virtual std::string publisherIdForMobFoxVideoInterstitialView(VideoInterstitialViewController& controller) = 0;
    virtual void mobfoxVideoInterstitialViewDidLoadMobFoxAd(VideoInterstitialViewController& controller,
                                                            int advertTypeLoaded) {}
    virtual void mobfoxVideoInterstitialViewDidFailToReceiveAdWithError(VideoInterstitialViewController& controller,
                                                                        const AdError& error) {}
    // The full-screen advert has closed.
    virtual void mobfoxVideoInterstitialViewDidDismissScreen(VideoInterstitialViewController& controller) {}
};

// Advert type codes of the video interstitial.
inline constexpr int kAdvertTypeVideo = 1;
inline constexpr int kAdvertTypeFullscreen = 2;

// The full-screen advert. Its own view stays empty and out of sight in the view it is added to;
// the advert itself covers the window from the controller of that view. Asking for an advert
// is AdRequesting.
class VideoInterstitialViewController : public ui::ViewController, public AdObject {
public:
    virtual void setDelegate(std::weak_ptr<VideoInterstitialViewControllerDelegate> delegate) = 0;
    virtual void setLocationAwareAdverts(bool aware) = 0;
    virtual void setRequestURL(const std::string& url) = 0;
    virtual bool isAdvertLoaded() const = 0;
    // Shows the loaded advert of the type code its load reported.
    virtual void presentAd(int advertType) = 0;
};

// The ad server: banner requests on "/request.php", video interstitial requests on
// "/vrequest.php", under the host of the setting "ads.mobfox.host"; the query carries "p",
// the publisher id.
inline constexpr const char* kHostSetting = "ads.mobfox.host";
inline constexpr const char* kBannerRequestPath = "/request.php";
inline constexpr const char* kVideoRequestPath = "/vrequest.php";
// The endpoints' addresses; empty while the host setting is empty.
std::string bannerRequestURL();
std::string videoRequestURL();

} // namespace ads::mobfox
