#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace media {

// A picture of the application's resources, found by file name. Only its size is read here
// (from the PNG header); backends decode the pixels themselves from `path`. The art is drawn at
// twice the resolution, so the size in points is half the size in pixels.
class Image {
public:
    // The picture of that file name ("tilebg0.png"; a name without extension means ".png"), or
    // null when the resources hold no such file. Pictures are cached by file. A file that is no
    // readable PNG throws fnd::ResourceError naming it.
    // On a device with a modifier ("~ipad"), a file "name~ipad.png" stands for "name.png" when
    // the resources hold one, as the phone platform's named-image lookup does.
    static std::shared_ptr<Image> named(std::string_view name);
    static void clearCache();
    // The device modifier of the pictures: "~ipad" on a tablet, "~iphone" on a phone.
    static void setDeviceModifier(std::string modifier);

    Image(std::string name, std::filesystem::path path, int pixelWidth, int pixelHeight);

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float width() const { return static_cast<float>(pixelWidth_) / kScale; }
    float height() const { return static_cast<float>(pixelHeight_) / kScale; }

    static constexpr float kScale = 2.0f;

private:
    std::string name_;
    std::filesystem::path path_;
    int pixelWidth_;
    int pixelHeight_;
};

} // namespace media
