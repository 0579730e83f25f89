#pragma once

#include <memory>
#include <string_view>

namespace media {
class Image;
}

// What the ad views ask of the device: the tablet test, the main screen's size in whole
// points and pictures by file name, with the rules of the device helpers.
namespace kit::adsdevice {

bool isTablet();
int frameWidth();
int frameHeight();
std::shared_ptr<media::Image> image(std::string_view name);

} // namespace kit::adsdevice
