/*
 * Serves MobFox's banner and video interstitial, both of which send the publisher id obtained from
 * their delegate at each request. The banner can renew itself: didLoad arms a timer, the timer
 * marks the request as a refresh and asks again, and the next didLoad uses the mark to choose the
 * delegate call. The request address should be set before the delegate, because assigning a
 * delegate may send a request at once.
 */
#include "platform/clients/ads/MobFoxClient.h"

#include <utility>

#include "platform/clients/ads/ServedBanner.h"
#include "platform/clients/ads/ServedFullscreen.h"
#include "platform/foundation/Timer.h"

namespace ads::mobfox {

std::string bannerRequestURL() { return adServerURL(kHostSetting, kBannerRequestPath); }
std::string videoRequestURL() { return adServerURL(kHostSetting, kVideoRequestPath); }

namespace {

std::string withPublisher(const std::string& url, const std::string& publisherId)
{
    // An empty address stays empty instead of turning into "?p=ID". One that already has a query
    // gets "&p=ID".
    return url.empty() ? url : withQuery(url, {{"p", publisherId}});
}

ui::Rect bannerFrame() { return deviceIsTablet() ? ui::Rect{0, 0, 728, 90} : ui::Rect{0, 0, 320, 50}; }

class ServedBannerView final : public ServedBanner<BannerView> {
public:
    ServedBannerView() : ServedBanner(bannerFrame()) {}
    // The timer's callback holds the banner only weakly, so a waiting timer does not keep the
    // banner alive; it is invalidated here instead.
    ~ServedBannerView() override { stopRefresh(); }

    void setRequestURL(const std::string& url) override { requestURL_ = url; }
    void setAllowDelegateAssignmentToRequestAd(bool allow) override { allowDelegateRequest_ = allow; }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) override
    {
        // The delegate is stored before requestAd runs, because ask reads the publisher id from it
        // straight away. Assigning an empty or expired delegate sends nothing.
        delegate_ = std::move(delegate);
        if (allowDelegateRequest_ && !delegate_.expired()) requestAd();
    }
    void clearDelegate() override { delegate_.reset(); }

    void requestAd() override
    {
        // A request from outside starts afresh: the waiting refresh is dropped and the mark
        // cleared, so its ad is reported as a first load even if a refresh was under way.
        stopRefresh();
        refreshing_ = false;
        ask();
    }

private:
    void ask()
    {
        // Without a delegate the request still goes to load, with an empty id.
        auto delegate = delegate_.lock();
        load(withPublisher(requestURL_, delegate ? delegate->publisherIdForMobFoxBannerView(*this) : std::string()));
    }

    void didLoad(const AdContent& ad) override
    {
        // The mark is read and cleared in one step, so it counts for one answer only.
        const bool refreshed = std::exchange(refreshing_, false);
        // The timer is armed before the delegate is told, so a delegate that calls requestAd from
        // its callback also stops this timer. With a refresh of 30 the next request goes out 30
        // seconds later; zero or less arms nothing.
        if (ad.refresh > 0) armRefresh(ad.refresh);
        auto delegate = delegate_.lock();
        if (!delegate) return;
        if (refreshed) delegate->mobfoxBannerViewDidLoadRefreshedAd(*this);
        else delegate->mobfoxBannerViewDidLoadMobFoxAd(*this);
    }
    void didFail(const AdError& error) override
    {
        // No timer is armed after a failure, so refreshing ends here until an ad loads again, for
        // example after another requestAd.
        refreshing_ = false;
        if (auto delegate = delegate_.lock()) delegate->mobfoxBannerViewDidFailToReceiveAdWithError(*this, error);
    }
    bool willOpenScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->mobfoxBannerViewActionWillPresent(*this);
        return true;
    }
    void didCloseScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->mobfoxBannerViewActionDidFinish(*this);
    }

    // The next ad replaces this one after the seconds the server gave, but never while the
    // ad's own screen is open.
    void armRefresh(double seconds)
    {
        std::weak_ptr<ServedBannerView> weak = sharedAs<ServedBannerView>();
        refreshTimer_ = fnd::Timer::scheduledTimer(seconds, false, [weak, seconds](fnd::Timer&) {
            auto self = weak.lock();
            if (!self) return;
            if (self->isScreenOpen()) {
                // The full interval is waited again: with 30 seconds, a screen open at the first
                // firing puts the next try 30 seconds later.
                self->armRefresh(seconds);
                return;
            }
            self->refreshing_ = true;
            self->ask();
        });
    }
    void stopRefresh()
    {
        // The member is emptied as the timer is taken out, so stopping twice does no harm.
        if (auto timer = std::exchange(refreshTimer_, nullptr)) timer->invalidate();
    }

    std::string requestURL_;
    bool allowDelegateRequest_ = true;
    bool refreshing_ = false;
    std::weak_ptr<BannerViewDelegate> delegate_;
    std::shared_ptr<fnd::Timer> refreshTimer_;
};

class ServedVideoInterstitial final : public VideoInterstitialViewController,
                                      public AdRequesting,
                                      public DelegateSettable {
public:
    void loadView() override
    {
        // The ad controller adds this view to its own; the advert itself covers the window when
        // presented, so the view added there is empty, hidden and takes no touches.
        auto anchor = ui::View::make(ui::Rect{0, 0, 0, 0});
        anchor->setHidden(true);
        anchor->setUserInteractionEnabled(false);
        anchor->setName("MobFoxVideoInterstitial");
        setView(anchor);
    }

    void setDelegate(std::weak_ptr<VideoInterstitialViewControllerDelegate> delegate) override
    {
        delegate_ = std::move(delegate);
    }
    void clearDelegate() override { delegate_.reset(); }
    void setLocationAwareAdverts(bool aware) override { locationAware_ = aware; }
    void setRequestURL(const std::string& url) override { requestURL_ = url; }

    void requestAd() override
    {
        auto delegate = delegate_.lock();
        // The id is fetched before the load starts, so the delegate is called from inside
        // requestAd.
        const std::string publisher = delegate ? delegate->publisherIdForMobFoxVideoInterstitialView(*this) : std::string();
        std::weak_ptr<ServedVideoInterstitial> weak = sharedAs<ServedVideoInterstitial>();
        ad_.load(withPublisher(requestURL_, publisher), [weak](const AdResult& result) {
            if (auto self = weak.lock()) self->answered(result);
        });
    }

    bool isAdvertLoaded() const override { return ad_.isReady(); }

    // The type code is ignored; whatever ad_ has loaded is presented. The presenter is found from
    // the place of this controller's own view, with the key window's root controller as fallback.
    // If there is neither, nothing is shown and no dismissal is reported.
    void presentAd(int) override
    {
        auto presenter = presentingControllerFor(*view());
        if (!presenter) return;
        // The advert's screen holds this object until it closes, so the dismissal is told also
        // when the owner has let go of it meanwhile.
        auto self = sharedAs<ServedVideoInterstitial>();
        ad_.present(*presenter, [self] {
            if (auto delegate = self->delegate_.lock()) delegate->mobfoxVideoInterstitialViewDidDismissScreen(*self);
        });
    }

private:
    void answered(const AdResult& result)
    {
        auto delegate = delegate_.lock();
        // Without a delegate the outcome is told to nobody, but isAdvertLoaded can still be asked,
        // as it reads ad_ directly.
        if (!delegate) return;
        // The type reported here is the code the caller is expected to give back to presentAd.
        if (const auto* ad = std::get_if<AdContent>(&result))
            delegate->mobfoxVideoInterstitialViewDidLoadMobFoxAd(*this, ad->advertType);
        else
            delegate->mobfoxVideoInterstitialViewDidFailToReceiveAdWithError(*this, std::get<AdError>(result));
    }

    std::string requestURL_;
    bool locationAware_ = true; // kept for the record: this client never sends a location
    std::weak_ptr<VideoInterstitialViewControllerDelegate> delegate_;
    ServedFullscreen ad_;
};

} // namespace

std::shared_ptr<BannerView> makeServedBannerView() { return ServedBanner<BannerView>::make<ServedBannerView>(); }

std::shared_ptr<VideoInterstitialViewController> makeServedVideoInterstitial()
{
    // Shared ownership is needed from the start, since requestAd and presentAd both obtain a
    // pointer to this object through sharedAs.
    return std::make_shared<ServedVideoInterstitial>();
}

} // namespace ads::mobfox
