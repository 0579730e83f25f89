/*
 * Puts the AdMob banner and interstitial interfaces on top of the shared served-ad classes, which
 * do the loading and showing. Both keep the ad unit id and read it only when a request is loaded,
 * so the id has to be set first. The banner passes its base's events on to a delegate; the
 * interstitial has none and is asked with isReady.
 */
#include "platform/clients/ads/AdMobClient.h"

#include "platform/clients/ads/ServedBanner.h"
#include "platform/clients/ads/ServedFullscreen.h"
#include "platform/ui/Device.h"

namespace ads::admob {

namespace {

// Measured once, when the banner is made: the main screen's width at that moment, or 320 points
// without a screen.
ui::Size sizeOf(AdSize)
{
    const auto* screen = ui::Screen::mainScreen();
    const float width = screen ? screen->bounds().size.width : 320;
    return {width, deviceIsTablet() ? 90.0f : 50.0f};
}

// An empty server address is returned without the query, so the loader receives it still empty.
std::string requestURL(const char* path, const std::string& adUnitID)
{
    const std::string url = adServerURL(kHostSetting, path);
    return url.empty() ? url : withQuery(url, {{"unit", adUnitID}});
}

// The delegate is held weakly and locked for the length of each call, so one that has gone is
// passed over and one that is there stays alive until the call returns.
class ServedBannerView final : public ServedBanner<BannerView> {
public:
    explicit ServedBannerView(AdSize size) : ServedBanner(ui::Rect{{0, 0}, sizeOf(size)}) {}

    void setAdUnitID(const std::string& adUnitID) override { adUnitID_ = adUnitID; }
    void setRootViewController(std::weak_ptr<ui::ViewController> controller) override { root_ = std::move(controller); }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) override { delegate_ = std::move(delegate); }
    void clearDelegate() override { delegate_.reset(); }
    void loadRequest(const Request&) override { load(requestURL(kBannerPath, adUnitID_)); }

private:
    void didLoad(const AdContent&) override
    {
        if (auto delegate = delegate_.lock()) delegate->adViewDidReceiveAd(*this);
    }
    void didFail(const AdError& error) override
    {
        if (auto delegate = delegate_.lock()) delegate->adViewDidFailToReceiveAdWithError(*this, error);
    }
    // The delegate is told but not asked: the answer is true with or without one.
    bool willOpenScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->adViewWillPresentScreen(*this);
        return true;
    }
    void didCloseScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->adViewDidDismissScreen(*this);
    }
    // A root controller that was not set or has gone is replaced by the one found from the
    // banner's place in the view tree.
    std::shared_ptr<ui::ViewController> screenPresenter() override
    {
        auto root = root_.lock();
        return root ? root : presentingControllerFor(*this);
    }

    std::string adUnitID_;
    std::weak_ptr<ui::ViewController> root_;
    std::weak_ptr<BannerViewDelegate> delegate_;
};

class ServedInterstitial final : public Interstitial, public RootPresenting {
public:
    void setAdUnitID(const std::string& adUnitID) override { adUnitID_ = adUnitID; }
    void loadRequest(const Request&) override { ad_.load(requestURL(kInterstitialPath, adUnitID_), nullptr); }
    bool isReady() const override { return ad_.isReady(); }
    // Declined (nothing happens) while no ad has loaded.
    void presentFromRootViewController(ui::ViewController& rootViewController) override
    {
        ad_.present(rootViewController, nullptr);
    }

private:
    std::string adUnitID_;
    ServedFullscreen ad_;
};

} // namespace

std::shared_ptr<BannerView> makeServedBannerView(AdSize size)
{
    return ServedBanner<BannerView>::make<ServedBannerView>(size);
}

std::shared_ptr<Interstitial> makeServedInterstitial() { return std::make_shared<ServedInterstitial>(); }

} // namespace ads::admob
