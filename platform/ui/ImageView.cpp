/*
 * Shows one picture, either filling the view's bounds or fitted into them, and keeps the picture's
 * name beside it for the driver's description. Changes to the image and the mode go through
 * setDrawn, while the name is a plain field that both image setters must update themselves. Layout
 * files reach the same setters through the property table.
 */
#include "platform/ui/ImageView.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// The frame is taken from the picture before the pointer is moved away. A null image leaves the
// frame as the base class set it.
ImageView::ImageView(std::shared_ptr<media::Image> image)
{
    setUserInteractionEnabled(false);
    if (image) setFrame({0, 0, image->width(), image->height()});
    setImage(std::move(image));
}

void ImageView::setImage(std::shared_ptr<media::Image> image)
{
    // Read the name first, since the next line moves the pointer away.
    imageName_ = image ? image->name() : std::string();
    setDrawn(image_, std::move(image));
}

void ImageView::setImageNamed(std::string name)
{
    // The lookup comes before the move, which empties `name`. A failed lookup still leaves the
    // requested name to report.
    setDrawn(image_, media::Image::named(name));
    imageName_ = std::move(name);
}

void ImageView::drawContent(Canvas& canvas) const
{
    if (!image_) return;
    Rect area = bounds();
    if (contentMode_ == ContentMode::ScaleAspectFit) area = fittedRect({image_->width(), image_->height()}, area);
    canvas.drawImage(*image_, area);
}

void ImageView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["image"] = imageName_;
    out["contentMode"] = contentMode_ == ContentMode::ScaleToFill ? "scaleToFill" : "aspectFit";
}

const layout::ClassInfo& ImageView::layoutClass()
{
    static const std::vector<layout::Property> properties = {
        layout::property<ImageView>("image", [](ImageView& v, const nlohmann::json& j) { v.setImage(layout::image(j)); }),
        layout::property<ImageView>("contentMode",
                                    [](ImageView& v, const nlohmann::json& j) {
                                        v.setContentMode(layout::choice<ContentMode>(
                                            j, {{"scaleToFill", ContentMode::ScaleToFill}, {"aspectFit", ContentMode::ScaleAspectFit}}));
                                    }),
    };
    // The description is given the address of `properties`, so that table is static too and comes
    // first.
    static const layout::ClassInfo info = layout::describeClass<ImageView>("ImageView", &View::layoutClass(), &properties);
    return info;
}

} // namespace ui
