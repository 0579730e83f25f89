/*
 * Provides the iAd banner and interstitial, which load without being asked. Each factory makes the
 * object and then calls start, which needs a shared owner to take a weak pointer from; the load is
 * queued for the next turn, leaving the owner the rest of this one to set a delegate. The banner
 * passes its events to that delegate, while the interstitial is only polled through isLoaded.
 */
#include "platform/clients/ads/IAdClient.h"

#include "platform/clients/ads/ServedBanner.h"
#include "platform/clients/ads/ServedFullscreen.h"
#include "platform/foundation/RunLoop.h"

namespace ads::iad {

namespace {

ui::Size portraitSize() { return deviceIsTablet() ? ui::Size{768, 66} : ui::Size{320, 50}; }

class ServedBannerView final : public ServedBanner<BannerView> {
public:
    explicit ServedBannerView(const ui::Rect& frame) : ServedBanner(frame) {}

    void start()
    {
        std::weak_ptr<ServedBannerView> weak = sharedAs<ServedBannerView>();
        // The address is built when the task runs, not when it is queued. A banner dropped before
        // then asks for nothing.
        fnd::RunLoop::main().performNextTurn([weak] {
            if (auto self = weak.lock()) self->load(adServerURL(kHostSetting, kBannerPath));
        });
    }

    void setRequiredContentSizeIdentifiers(std::set<std::string> identifiers) override
    {
        required_ = std::move(identifiers);
    }
    void setCurrentContentSizeIdentifier(const std::string& identifier) override
    {
        // An identifier other than portrait, or one missing from the required set, leaves the size
        // as it was.
        if (identifier != kContentSizeIdentifierPortrait || !required_.contains(identifier)) return;
        // The centre is saved and put back around the resize: a 320 x 50 banner centred on (384,
        // 100) becomes 768 x 66 on a tablet, still centred there. The picture is laid out last, to
        // fit the new bounds.
        const ui::Point center = this->center();
        setBounds({0, 0, portraitSize().width, portraitSize().height});
        setCenter(center);
        layoutPicture();
    }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) override { delegate_ = std::move(delegate); }
    void clearDelegate() override { delegate_.reset(); }

private:
    void didLoad(const AdContent&) override
    {
        if (auto delegate = delegate_.lock()) delegate->bannerViewDidLoadAd(*this);
    }
    void didFail(const AdError& error) override
    {
        if (auto delegate = delegate_.lock()) delegate->bannerViewDidFailToReceiveAdWithError(*this, error);
    }
    bool willOpenScreen() override
    {
        // The ad's screen opens inside the application.
        auto delegate = delegate_.lock();
        // Without a delegate nobody can object, so the screen may open.
        return !delegate || delegate->bannerViewActionShouldBegin(*this, false);
    }
    void didCloseScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->bannerViewActionDidFinish(*this);
    }

    // Portrait is in the set from the start, so the size can be set without naming the required
    // identifiers first.
    std::set<std::string> required_{kContentSizeIdentifierPortrait};
    std::weak_ptr<BannerViewDelegate> delegate_;
};

class ServedInterstitialAd final : public InterstitialAd, public std::enable_shared_from_this<ServedInterstitialAd> {
public:
    void start()
    {
        std::weak_ptr<ServedInterstitialAd> weak = weak_from_this();
        fnd::RunLoop::main().performNextTurn([weak] {
            if (auto self = weak.lock()) self->ad_.load(adServerURL(kHostSetting, kInterstitialPath), nullptr);
        });
    }

    bool isLoaded() const override { return ad_.isReady(); }
    void presentFromViewController(ui::ViewController& controller) override { ad_.present(controller, nullptr); }

private:
    ServedFullscreen ad_;
};

} // namespace

std::shared_ptr<BannerView> makeServedBannerView(const ui::Rect& frame)
{
    auto banner = ServedBanner<BannerView>::make<ServedBannerView>(frame);
    banner->start();
    return banner;
}

std::shared_ptr<InterstitialAd> makeServedInterstitialAd()
{
    auto ad = std::make_shared<ServedInterstitialAd>();
    ad->start();
    return ad;
}

} // namespace ads::iad
