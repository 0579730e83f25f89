#pragma once

#include <memory>
#include <string>

#include "platform/clients/ads/AdCapabilities.h"
#include "platform/clients/ads/AdReply.h"
#include "platform/ui/View.h"

namespace ui {
class ViewController;
}

// AdMob: the banner view, the interstitial and the request object that loads them.
namespace ads::admob {

// What a load asks for. Nothing of it is set by this application.
struct Request {
    static Request request() { return {}; }
};

enum class AdSize {
    // As wide as the screen in portrait; 50 points high on phones, 90 on tablets.
    SmartBannerPortrait,
};

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(BannerView& banner) {}
    virtual void adViewDidFailToReceiveAdWithError(BannerView& banner, const AdError& error) {}
    // The user tapped the ad; its own screen is about to cover the root controller.
    virtual void adViewWillPresentScreen(BannerView& banner) {}
    // The ad's own screen has closed.
    virtual void adViewDidDismissScreen(BannerView& banner) {}
};

class BannerView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "AdMobBannerView"; }

    virtual void setAdUnitID(const std::string& adUnitID) = 0;
    // The controller that presents the ad's own screen.
    virtual void setRootViewController(std::weak_ptr<ui::ViewController> controller) = 0;
    virtual void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) = 0;
    virtual void loadRequest(const Request& request) = 0;
};

// The full-screen ad. Presenting (RootPresenting) is declined while no ad has loaded.
class Interstitial : public AdObject {
public:
    virtual void setAdUnitID(const std::string& adUnitID) = 0;
    virtual void loadRequest(const Request& request) = 0;
    virtual bool isReady() const = 0;
};

// The ad server's paths, under the host of the setting "ads.admob.host"; the query carries
// "unit", the ad unit id.
inline constexpr const char* kHostSetting = "ads.admob.host";
inline constexpr const char* kBannerPath = "/admob/banner";
inline constexpr const char* kInterstitialPath = "/admob/interstitial";

} // namespace ads::admob
