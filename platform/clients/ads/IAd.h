#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/clients/ads/AdCapabilities.h"
#include "platform/clients/ads/AdReply.h"
#include "platform/ui/View.h"

namespace ui {
class ViewController;
}

// iAd: the banner view and, on tablets, the interstitial; both load by themselves once made.
namespace ads::iad {

inline constexpr const char* kContentSizeIdentifierPortrait = "portrait";

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidLoadAd(BannerView& banner) {}
    virtual void bannerViewDidFailToReceiveAdWithError(BannerView& banner, const AdError& error) {}
    // The user tapped the ad: answer whether its action may begin (showing the ad's own screen,
    // or leaving the application when `willLeaveApplication`).
    virtual bool bannerViewActionShouldBegin(BannerView& banner, bool willLeaveApplication) { return true; }
    // The ad's own screen has closed.
    virtual void bannerViewActionDidFinish(BannerView& banner) {}
};

// The banner view. Its size follows its current content size.
class BannerView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "IAdBannerView"; }

    virtual void setRequiredContentSizeIdentifiers(std::set<std::string> identifiers) = 0;
    virtual void setCurrentContentSizeIdentifier(const std::string& identifier) = 0;
    virtual void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) = 0;
};

// The full-screen ad of tablets. It has no delegate; `isLoaded` tells when it can present.
class InterstitialAd : public AdObject {
public:
    virtual bool isLoaded() const = 0;
    // Covers the window with the ad from the controller; the ad is used up by it.
    virtual void presentFromViewController(ui::ViewController& controller) = 0;
};

// The ad server's paths, under the host of the setting "ads.iad.host".
inline constexpr const char* kHostSetting = "ads.iad.host";
inline constexpr const char* kBannerPath = "/iad/banner";
inline constexpr const char* kInterstitialPath = "/iad/interstitial";

} // namespace ads::iad
