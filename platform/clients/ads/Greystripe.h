#pragma once

#include <memory>
#include <string>

#include "platform/clients/ads/AdCapabilities.h"
#include "platform/ui/View.h"

namespace ui {
class ViewController;
}

// Greystripe: the mobile banner view and the full-screen ad. Both are made with their
// delegate and load when asked to fetch (Fetching); the full-screen ad displays when asked to
// (Displaying).
namespace ads::greystripe {

// Why a fetch failed.
enum ErrorCode : int {
    kNoNetwork = 1,              // no connection to the ad server
    kNoAd = 2,                   // no ad to give, or no ad server set
    kTimeout = 3,                // no answer within the time limit
    kServerError = 4,            // a reply that is no ad
    kInvalidApplicationId = 5,   // the delegate gave no application id
    kFetchingDisabled = 8,       // the server no longer lets this application fetch
};

// Either object: the banner view or the full-screen ad.
class Ad : public AdObject {};

class AdDelegate {
public:
    virtual ~AdDelegate() = default;
    // The application id (a GUID text) sent with every fetch; without one nothing is fetched.
    virtual std::string greystripeAppId() = 0;
    // The controller that presents the banner's own screen.
    virtual ui::ViewController* greystripeBannerDisplayViewController() = 0;
    // Whether a banner fetches by itself when made.
    virtual bool greystripeBannerAutoload() { return false; }
    virtual void greystripeAdFetchSucceeded(Ad& ad) {}
    virtual void greystripeAdFetchFailed(Ad& ad, int errorCode) {}
    // The user tapped the ad.
    virtual void greystripeAdClickedThrough(Ad& ad) {}
    // The banner's own screen opens and closes.
    virtual void greystripeBannerAdWillExpand(Ad& ad) {}
    virtual void greystripeBannerAdDidCollapse(Ad& ad) {}
};

// The banner view of the mobile-banner size (320 x 50 points).
class BannerView : public ui::View, public Ad {
public:
    using ui::View::View;
    std::string className() const override { return "GreystripeBannerView"; }
};

class FullscreenAd : public Ad {
public:
    virtual bool isAdReady() const = 0;
};

// The ad server's paths, under the host of the setting "ads.greystripe.host"; the query
// carries "app", the application id.
inline constexpr const char* kHostSetting = "ads.greystripe.host";
inline constexpr const char* kBannerPath = "/greystripe/banner";
inline constexpr const char* kFullscreenPath = "/greystripe/fullscreen";

} // namespace ads::greystripe
