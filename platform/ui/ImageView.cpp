#include "platform/ui/ImageView.h"

#include <nlohmann/json.hpp>

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<media::Image> image)
{
    setUserInteractionEnabled(false);
    if (image) setFrame({0, 0, image->width(), image->height()});
    setImage(std::move(image));
}

void ImageView::setImage(std::shared_ptr<media::Image> image)
{
    imageName_ = image ? image->name() : std::string();
    setDrawn(image_, std::move(image));
}

void ImageView::setImageNamed(std::string name)
{
    setDrawn(image_, media::Image::named(name));
    imageName_ = std::move(name);
}

void ImageView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["image"] = imageName_;
    out["contentMode"] = contentMode_ == ContentMode::ScaleToFill ? "scaleToFill" : "aspectFit";
}

} // namespace ui
