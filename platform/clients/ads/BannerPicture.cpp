/*
 * Fills a banner view with an ad's picture and a button over it, and lets the banner take touches
 * only between show and clear. The banner is held weakly, so this object does not keep it alive.
 * Both subviews get their frames only in layout, which must run again after the banner's size
 * changes.
 */
#include "platform/clients/ads/BannerPicture.h"

#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"

namespace ads {

BannerPicture::BannerPicture(const std::shared_ptr<ui::View>& banner, std::function<void()> onTap) : banner_(banner)
{
    picture_ = ui::View::make<ui::ImageView>();
    picture_->setContentMode(ui::ContentMode::ScaleToFill);
    tapArea_ = ui::View::make<ui::Button>();
    tapArea_->setName(banner->className() + "Tap");
    tapArea_->addAction(std::move(onTap));
    // Order matters: the button is added after the picture so that it lies on top.
    banner->addSubview(picture_);
    banner->addSubview(tapArea_);
    banner->setUserInteractionEnabled(false);
    layout();
}

void BannerPicture::show(const AdContent& ad)
{
    ad_ = ad;
    picture_->setImage(media::Image::named(ad.image));
    if (auto banner = banner_.lock()) banner->setUserInteractionEnabled(true);
}

void BannerPicture::clear()
{
    ad_.reset();
    picture_->setImage(nullptr);
    if (auto banner = banner_.lock()) banner->setUserInteractionEnabled(false);
}

void BannerPicture::layout()
{
    auto banner = banner_.lock();
    if (!banner) return;
    const ui::Rect area{0, 0, banner->bounds().size.width, banner->bounds().size.height};
    picture_->setFrame(area);
    tapArea_->setFrame(area);
}

bool deviceIsTablet()
{
    // A device that does not offer InterfaceIdiomCapable gives null here and counts as no tablet.
    const auto* idiom = dynamic_cast<const ui::InterfaceIdiomCapable*>(&ui::Device::current());
    return idiom && idiom->userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

} // namespace ads
