/*
 * Connects Greystripe's banner and full-screen ad to the ad server and reports back to a weakly
 * held delegate. A fetch first asks the delegate for the application id, then loads the address
 * built from it; the outcome comes back as a success call or as a code from errorCodeFor. The
 * delegate is locked anew for each report, so after clearDelegate, or once it is gone, events are
 * dropped silently.
 */
#include "platform/clients/ads/GreystripeClient.h"

#include "platform/clients/ads/ServedBanner.h"
#include "platform/clients/ads/ServedFullscreen.h"
#include "platform/foundation/RunLoop.h"

namespace ads::greystripe {

namespace {

// The address of a fetch, or none when the delegate has no application id to give.
std::optional<std::string> fetchURL(const std::weak_ptr<AdDelegate>& delegate, const char* path)
{
    auto live = delegate.lock();
    const std::string appId = live ? live->greystripeAppId() : std::string();
    if (appId.empty()) return std::nullopt;
    const std::string url = adServerURL(kHostSetting, path);
    return url.empty() ? url : withQuery(url, {{"app", appId}});
}

// Reports a failure without an application id on the next turn, as a fetch would.
template <class Self>
void failLater(const std::shared_ptr<Self>& self)
{
    // The weak pointer lets the object be dropped before the next turn, in which case nothing is
    // reported.
    std::weak_ptr<Self> weak = self;
    fnd::RunLoop::main().performNextTurn([weak] {
        if (auto live = weak.lock()) live->reportFailure(kInvalidApplicationId);
    });
}

class ServedBannerView final : public ServedBanner<BannerView>, public Fetching {
public:
    explicit ServedBannerView(std::weak_ptr<AdDelegate> delegate)
        : ServedBanner(ui::Rect{0, 0, 320, 50}), delegate_(std::move(delegate))
    {
    }

    void fetch() override
    {
        if (auto url = fetchURL(delegate_, kBannerPath)) {
            load(*url);
        } else {
            stopLoading();
            failLater(sharedAs<ServedBannerView>());
        }
    }
    void clearDelegate() override { delegate_.reset(); }

    void reportFailure(int code)
    {
        if (auto delegate = delegate_.lock()) delegate->greystripeAdFetchFailed(*this, code);
    }

private:
    void didLoad(const AdContent&) override
    {
        if (auto delegate = delegate_.lock()) delegate->greystripeAdFetchSucceeded(*this);
    }
    void didFail(const AdError& error) override { reportFailure(errorCodeFor(error)); }
    bool willOpenScreen() override
    {
        if (auto delegate = delegate_.lock()) {
            // The click is told before the expansion. The delegate has no say in whether the
            // screen opens, so the answer is true even without one.
            delegate->greystripeAdClickedThrough(*this);
            delegate->greystripeBannerAdWillExpand(*this);
        }
        return true;
    }
    void didCloseScreen() override
    {
        if (auto delegate = delegate_.lock()) delegate->greystripeBannerAdDidCollapse(*this);
    }
    std::shared_ptr<ui::ViewController> screenPresenter() override
    {
        auto delegate = delegate_.lock();
        // The delegate's controller comes first. When it gives none, or there is no shared pointer
        // to it, the nearest controller of the banner itself presents.
        auto* controller = delegate ? delegate->greystripeBannerDisplayViewController() : nullptr;
        if (auto shared = controller ? controller->sharedAs<ui::ViewController>() : nullptr) return shared;
        return presentingControllerFor(*this);
    }

    std::weak_ptr<AdDelegate> delegate_;
};

// Must be owned by a shared pointer, as makeServedFullscreenAd arranges: fetch and
// displayFromViewController call shared_from_this, which throws otherwise.
class ServedFullscreenAd final : public FullscreenAd,
                                 public Fetching,
                                 public Displaying,
                                 public DelegateSettable,
                                 public std::enable_shared_from_this<ServedFullscreenAd> {
public:
    explicit ServedFullscreenAd(std::weak_ptr<AdDelegate> delegate) : delegate_(std::move(delegate)) {}

    void fetch() override
    {
        auto url = fetchURL(delegate_, kFullscreenPath);
        if (!url) {
            failLater(shared_from_this());
            return;
        }
        // The callback is handed to ad_, a member of this object, so a strong pointer in it could
        // make the object keep itself alive.
        std::weak_ptr<ServedFullscreenAd> weak = weak_from_this();
        ad_.load(*url, [weak](const AdResult& result) {
            auto self = weak.lock();
            if (!self) return;
            if (std::holds_alternative<AdContent>(result)) {
                if (auto delegate = self->delegate_.lock()) delegate->greystripeAdFetchSucceeded(*self);
            } else {
                self->reportFailure(errorCodeFor(std::get<AdError>(result)));
            }
        });
    }

    bool displayFromViewController(ui::ViewController& controller) override
    {
        // The ad's screen holds this object until it closes, so a click-through is told also
        // when the owner has let go of it meanwhile.
        auto self = shared_from_this();
        // No close callback is passed, since AdDelegate has no event for the full-screen ad
        // closing; only the tap is passed on.
        return ad_.present(controller, nullptr, [self] {
            if (auto delegate = self->delegate_.lock()) delegate->greystripeAdClickedThrough(*self);
        });
    }
    bool isAdReady() const override { return ad_.isReady(); }
    void clearDelegate() override { delegate_.reset(); }

    void reportFailure(int code)
    {
        if (auto delegate = delegate_.lock()) delegate->greystripeAdFetchFailed(*this, code);
    }

private:
    std::weak_ptr<AdDelegate> delegate_;
    ServedFullscreen ad_;
};

} // namespace

int errorCodeFor(const AdError& error)
{
    // A missing server and an empty answer share kNoAd, so the delegate cannot tell them apart.
    // The return after the switch catches a value without a case.
    switch (error.kind) {
    case AdErrorKind::NetworkDown: return kNoNetwork;
    case AdErrorKind::TimedOut: return kTimeout;
    case AdErrorKind::Refused: return kFetchingDisabled;
    case AdErrorKind::NoServer:
    case AdErrorKind::NoAd: return kNoAd;
    case AdErrorKind::BadReply: return kServerError;
    }
    return kServerError;
}

std::shared_ptr<BannerView> makeServedBannerView(std::weak_ptr<AdDelegate> delegate)
{
    auto banner = ServedBanner<BannerView>::make<ServedBannerView>(delegate);
    auto live = delegate.lock();
    // Autoload is asked once, here. The fetch itself waits for the next turn, so the caller
    // already has the banner when the delegate is first called about it.
    if (live && live->greystripeBannerAutoload()) {
        std::weak_ptr<ServedBannerView> weak = banner;
        fnd::RunLoop::main().performNextTurn([weak] {
            if (auto self = weak.lock()) self->fetch();
        });
    }
    return banner;
}

std::shared_ptr<FullscreenAd> makeServedFullscreenAd(std::weak_ptr<AdDelegate> delegate)
{
    return std::make_shared<ServedFullscreenAd>(std::move(delegate));
}

} // namespace ads::greystripe
