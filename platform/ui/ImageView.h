#pragma once

#include <memory>
#include <string>

#include "platform/media/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1 };

// A picture. It keeps the name it was given (also when no such picture exists) and the image.
// It takes no touches of its own.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the picture.
    explicit ImageView(std::shared_ptr<media::Image> image);

    std::string className() const override { return "ImageView"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    const std::shared_ptr<media::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<media::Image> image);
    const std::string& imageName() const { return imageName_; }
    // The picture of that name through media::Image::named (none when missing).
    void setImageNamed(std::string name);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { setDrawn(contentMode_, mode); }

    void drawContent(Canvas& canvas) const override;
    void describeForDriver(nlohmann::json& out) const override;

private:
    std::shared_ptr<media::Image> image_;
    std::string imageName_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

} // namespace ui
