#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// One file of a picture: drawn `scale` pixels to a point.
struct ImageFile {
    std::filesystem::path path;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int scale = 1;
};

// A picture of the application's resources, found by its base name. Only the sizes of its
// files are read here (from their PNG headers); backends decode the pixels themselves. As on
// the phone platform a picture has a file per scale: "name.png" at 1x and "name@2x.png" at
// 2x, each possibly for one kind of device ("name~ipad.png", "name@2x~ipad.png").
class Image {
public:
    // The picture of that base name ("tilebg0.png"; a name without extension means ".png"), or
    // null when the resources hold no file of it. Pictures are cached by their files. A file
    // that is no readable PNG throws fnd::ResourceError naming it.
    // For each scale, on a device with a modifier ("~ipad"), the device's own file stands for
    // the common one when the resources hold one, as the phone platform's named-image lookup
    // does; a scale without a file of its own is drawn from the other scale's file.
    static std::shared_ptr<Image> named(std::string_view name);
    static void clearCache();
    // The device modifier of the pictures: "~ipad" on a tablet, "~iphone" on a phone.
    static void setDeviceModifier(std::string modifier);

    Image(std::string name, std::vector<ImageFile> files);

    const std::string& name() const { return name_; }
    // Its files, 1x before 2x; at least one.
    const std::vector<ImageFile>& files() const { return files_; }
    // The file to draw at `pixelsPerPoint`: the 1x file up to one pixel a point, the 2x file
    // above (resampled down at fractional scales), the one there is when it has only one.
    const ImageFile& fileFor(float pixelsPerPoint) const;
    // The size in points, from the 2x file where there is one.
    float width() const { return width_; }
    float height() const { return height_; }

private:
    std::string name_;
    std::vector<ImageFile> files_;
    float width_;
    float height_;
};

} // namespace media
