#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clients/ads/AdNetworks.h"
#include "platform/ui/ViewController.h"

// Stand-ins for the ad networks' objects: they record what they are asked and let a test say
// what the network reports, through the delegate the object was given.
namespace scripted {

// A full-screen presentation as the networks make one, so the presenter sees the appearance calls.
void presentScreen(ui::ViewController& presenter);

// Nothing happens here by itself: the setters only store the latest value, and the delegate hears
// something only when a test calls one of the event methods.
class IAdBanner : public ads::iad::BannerView, public ads::DelegateSettable {
public:
    void setRequiredContentSizeIdentifiers(std::set<std::string> identifiers) override { required = std::move(identifiers); }
    void setCurrentContentSizeIdentifier(const std::string& identifier) override { current = identifier; }
    void setDelegate(std::weak_ptr<ads::iad::BannerViewDelegate> d) override { delegate = std::move(d); }
    // From here on the event methods do nothing and actionBegins() returns false, until another
    // delegate is set.
    void clearDelegate() override { delegate.reset(); }

    void loads();
    void fails(const std::string& why = "no ad");
    bool actionBegins(bool willLeaveApplication = false);
    void actionFinishes();

    std::set<std::string> required;
    std::string current;
    std::weak_ptr<ads::iad::BannerViewDelegate> delegate;
};

// It has no delegate and no loading event. A test sets loaded directly, and presenting clears it
// again.
class IAdInterstitial : public ads::iad::InterstitialAd {
public:
    bool isLoaded() const override { return loaded; }
    void presentFromViewController(ui::ViewController& controller) override;

    bool loaded = false;
    int presented = 0;
};

class AdMobBanner : public ads::admob::BannerView, public ads::DelegateSettable {
public:
    void setAdUnitID(const std::string& id) override { adUnitID = id; }
    void setRootViewController(std::weak_ptr<ui::ViewController> controller) override { root = std::move(controller); }
    void setDelegate(std::weak_ptr<ads::admob::BannerViewDelegate> d) override { delegate = std::move(d); }
    void clearDelegate() override { delegate.reset(); }
    // The request's content is dropped and only the number of calls is kept. The outcome comes
    // later, when a test calls loads() or fails().
    void loadRequest(const ads::admob::Request&) override { ++loadRequests; }

    void loads();
    void fails(const std::string& why = "no ad");
    void willPresentScreen();
    void didDismissScreen();

    std::string adUnitID;
    // Weak, so the banner does not prolong the controller's life; lock it before comparing it with
    // the expected one.
    std::weak_ptr<ui::ViewController> root;
    std::weak_ptr<ads::admob::BannerViewDelegate> delegate;
    int loadRequests = 0;
};

// Without the present operation.
class BareAdMobInterstitial : public ads::admob::Interstitial {
public:
    void setAdUnitID(const std::string& id) override { adUnitID = id; }
    void loadRequest(const ads::admob::Request&) override { ++loadRequests; }
    bool isReady() const override { return ready; }

    std::string adUnitID;
    int loadRequests = 0;
    // Set by the test alone: neither loadRequest() nor presenting changes it.
    bool ready = false;
};

// Presents only when ready, as the client declines otherwise.
class AdMobInterstitial : public BareAdMobInterstitial, public ads::RootPresenting {
public:
    void presentFromRootViewController(ui::ViewController& root) override;
    int presentCalls = 0;
};

// Greystripe's objects keep the delegate they were made with and count their fetches.
class GreystripeParts {
public:
    // The constructor is the one place where a delegate comes in. The bare classes offer no way to
    // drop it; the full ones can through clearDelegate().
    explicit GreystripeParts(std::weak_ptr<ads::greystripe::AdDelegate> d) : delegate(std::move(d)) {}
    std::weak_ptr<ads::greystripe::AdDelegate> delegate;
    // Raised by fetch(), which only the full classes have, so it stays 0 on a bare object.
    int fetches = 0;
};

// Implements neither Fetching nor DelegateSettable, so code that looks for those interfaces finds
// none. A test can still report results through the delegate.
class BareGreystripeBanner : public ads::greystripe::BannerView, public GreystripeParts {
public:
    using GreystripeParts::GreystripeParts;
    void succeeds();
    void failsWith(int code);
    void clicks();
};

// Adds the two optional interfaces on top of the bare banner. The inherited constructor still
// requires the delegate.
class GreystripeBanner : public BareGreystripeBanner, public ads::Fetching, public ads::DelegateSettable {
public:
    using BareGreystripeBanner::BareGreystripeBanner;
    void fetch() override { ++fetches; }
    void clearDelegate() override { delegate.reset(); }
};

class BareGreystripeFullscreen : public ads::greystripe::FullscreenAd, public GreystripeParts {
public:
    using GreystripeParts::GreystripeParts;
    bool isAdReady() const override { return ready; }
    // Reports the fetch but leaves ready alone. A test that wants the ad to be displayable sets
    // ready itself, before this call if the delegate is to see it.
    void succeeds();
    void failsWith(int code);
    bool ready = false;
};

class GreystripeFullscreen : public BareGreystripeFullscreen,
                             public ads::Fetching,
                             public ads::Displaying,
                             public ads::DelegateSettable {
public:
    using BareGreystripeFullscreen::BareGreystripeFullscreen;
    void fetch() override { ++fetches; }
    bool displayFromViewController(ui::ViewController& controller) override;
    void clearDelegate() override { delegate.reset(); }
    // Includes the calls that were refused because the ad was not ready.
    int displayCalls = 0;
};

class MobFoxBanner : public ads::mobfox::BannerView, public ads::DelegateSettable {
public:
    void setRequestURL(const std::string& url) override { requestURL = url; }
    void setAllowDelegateAssignmentToRequestAd(bool allow) override { allowDelegateRequest = allow; }
    void setDelegate(std::weak_ptr<ads::mobfox::BannerViewDelegate> d) override { delegate = std::move(d); }
    void clearDelegate() override { delegate.reset(); }
    void requestAd() override { ++requests; }

    void loads();
    void loadsRefreshed();
    void fails();
    void actionWillPresent();
    void actionDidFinish();
    std::string publisherId();

    std::string requestURL;
    // Starts at true, so a false seen later proves that the setter was called.
    bool allowDelegateRequest = true;
    std::weak_ptr<ads::mobfox::BannerViewDelegate> delegate;
    int requests = 0;
};

// Follows the full cycle of a video ad: requestAd() counts, loads() marks it loaded and reports
// it, presentAd() uses it up, and dismisses() reports the end. dismisses() only tells the
// delegate; it does not take down the screen that presentAd() put up.
class MobFoxVideo : public ads::mobfox::VideoInterstitialViewController,
                    public ads::AdRequesting,
                    public ads::DelegateSettable {
public:
    void setDelegate(std::weak_ptr<ads::mobfox::VideoInterstitialViewControllerDelegate> d) override { delegate = std::move(d); }
    void clearDelegate() override { delegate.reset(); }
    void setLocationAwareAdverts(bool aware) override { locationAware = aware; }
    void setRequestURL(const std::string& url) override { requestURL = url; }
    void requestAd() override { ++requests; }
    bool isAdvertLoaded() const override { return loaded; }
    void presentAd(int advertType) override;

    void loads(int advertType);
    void dismisses();

    std::weak_ptr<ads::mobfox::VideoInterstitialViewControllerDelegate> delegate;
    // True at first for the same reason as the banner's flag: a false can only come from a call or
    // from the test itself.
    bool locationAware = true;
    std::string requestURL;
    int requests = 0;
    bool loaded = false;
    // One entry for each presentAd() call, in order, including calls that found no controller to
    // present from.
    std::vector<int> presentedTypes;
};

// Any other object.
class OtherAd : public ads::AdObject {};

// Makes the stand-ins and keeps every one it made, in order.
class Networks : public ads::AdNetworks {
public:
    std::shared_ptr<ads::iad::BannerView> makeIAdBannerView(const ui::Rect& frame) override;
    std::shared_ptr<ads::iad::InterstitialAd> makeIAdInterstitialAd() override;
    std::shared_ptr<ads::admob::BannerView> makeAdMobBannerView(ads::admob::AdSize size) override;
    std::shared_ptr<ads::admob::Interstitial> makeAdMobInterstitial() override;
    std::shared_ptr<ads::greystripe::BannerView> makeGreystripeBannerView(std::weak_ptr<ads::greystripe::AdDelegate> delegate) override;
    std::shared_ptr<ads::greystripe::FullscreenAd> makeGreystripeFullscreenAd(std::weak_ptr<ads::greystripe::AdDelegate> delegate) override;
    std::shared_ptr<ads::mobfox::BannerView> makeMobFoxBannerView() override;
    std::shared_ptr<ads::mobfox::VideoInterstitialViewController> makeMobFoxVideoInterstitial() override;

    // Objects made from now on lack their optional operations.
    bool bare = false;

    // These lists own their entries together with the callers and nothing here removes any. A test
    // can therefore still fire events on an ad that the code under test has let go, and back() is
    // the latest one made.
    std::vector<std::shared_ptr<IAdBanner>> iadBanners;
    std::vector<std::shared_ptr<IAdInterstitial>> iadInterstitials;
    std::vector<std::shared_ptr<AdMobBanner>> admobBanners;
    // Typed as the bare base because either kind may be in it. Reading presentCalls needs a cast
    // to the full class, which fails for objects made while bare was set.
    std::vector<std::shared_ptr<BareAdMobInterstitial>> admobInterstitials;
    std::vector<std::shared_ptr<BareGreystripeBanner>> greystripeBanners;
    std::vector<std::shared_ptr<BareGreystripeFullscreen>> greystripeFullscreens;
    std::vector<std::shared_ptr<MobFoxBanner>> mobfoxBanners;
    std::vector<std::shared_ptr<MobFoxVideo>> mobfoxVideos;
};

} // namespace scripted
