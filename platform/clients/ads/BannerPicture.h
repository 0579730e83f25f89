#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/clients/ads/AdReply.h"

namespace ui {
class Button;
class ImageView;
class View;
} // namespace ui

namespace ads {

// What a banner view draws: the picture of its ad over the whole banner and a tap area above
// it. Without an ad the banner is clear and takes no touches, so what stands behind it shows
// and can be tapped.
class BannerPicture {
public:
    // Adds the picture and the tap area to the banner (which must be held by a shared pointer).
    BannerPicture(const std::shared_ptr<ui::View>& banner, std::function<void()> onTap);

    void show(const AdContent& ad);
    void clear();
    bool hasAd() const { return ad_.has_value(); }
    const std::optional<AdContent>& ad() const { return ad_; }
    // Follows the banner's size.
    void layout();

private:
    std::weak_ptr<ui::View> banner_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Button> tapArea_;
    std::optional<AdContent> ad_;
};

// The user's idiom: true on a tablet.
bool deviceIsTablet();

} // namespace ads
