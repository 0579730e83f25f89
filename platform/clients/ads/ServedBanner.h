#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/clients/ads/AdCapabilities.h"
#include "platform/clients/ads/AdScreen.h"
#include "platform/clients/ads/AdServerCall.h"
#include "platform/clients/ads/BannerPicture.h"

namespace ads {

// What the banner clients share: a banner view of one network's kind that asks its ad
// server, draws the ad it gets, and opens the ad's own screen when tapped. Each network says
// in the hooks what it tells its delegate. Made through `make`, so the view is shared-owned
// before its picture goes in.
template <class Kind>
class ServedBanner : public Kind, public DelegateSettable {
public:
    using Kind::Kind;

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        auto banner = std::make_shared<T>(std::forward<Args>(args)...);
        banner->setUpPicture();
        return banner;
    }

    bool hasAd() const { return picture_ && picture_->hasAd(); }
    bool isScreenOpen() const { return screenOpen_; }

protected:
    // Asks the server at the address; the answer arrives in didLoad or didFail.
    void load(std::string url)
    {
        std::weak_ptr<ServedBanner> weak = this->template sharedAs<ServedBanner>();
        call_ = AdServerCall::start(std::move(url), [weak](const AdResult& result) {
            if (auto self = weak.lock()) self->answered(result);
        });
    }
    void stopLoading() { call_.reset(); }
    bool isLoading() const { return call_ != nullptr; }
    void layoutPicture()
    {
        if (picture_) picture_->layout();
    }

    virtual void didLoad(const AdContent& ad) = 0;
    virtual void didFail(const AdError& error) = 0;
    // The user tapped the ad: tell the delegate; false keeps the screen closed.
    virtual bool willOpenScreen() = 0;
    virtual void didCloseScreen() = 0;
    // The controller that presents the ad's own screen.
    virtual std::shared_ptr<ui::ViewController> screenPresenter() { return presentingControllerFor(*this); }
    virtual std::function<void()> pictureTapHandler() { return {}; }

private:
    void setUpPicture()
    {
        std::weak_ptr<ServedBanner> weak = this->template sharedAs<ServedBanner>();
        picture_.emplace(this->template sharedAs<ui::View>(), [weak] {
            if (auto self = weak.lock()) self->tapped();
        });
        picture_->layout();
    }

    void answered(const AdResult& result)
    {
        call_.reset();
        if (const auto* ad = std::get_if<AdContent>(&result)) {
            picture_->show(*ad);
            didLoad(*ad);
        } else {
            picture_->clear();
            didFail(std::get<AdError>(result));
        }
    }

    void tapped()
    {
        if (!hasAd() || screenOpen_) return;
        auto presenter = screenPresenter();
        if (!presenter || presenter->presentedViewController()) return;
        if (!willOpenScreen()) return;
        std::weak_ptr<ServedBanner> weak = this->template sharedAs<ServedBanner>();
        auto screen = std::make_shared<AdScreenController>(
            *picture_->ad(),
            [weak] {
                if (auto self = weak.lock()) {
                    self->screenOpen_ = false;
                    self->didCloseScreen();
                }
            },
            pictureTapHandler());
        screenOpen_ = true;
        if (!presentAdScreen(*presenter, screen)) {
            screenOpen_ = false;
            didCloseScreen();
        }
    }

    std::optional<BannerPicture> picture_;
    std::unique_ptr<AdServerCall> call_;
    bool screenOpen_ = false;
};

} // namespace ads
