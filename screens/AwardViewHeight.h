#pragma once

// The awards screen's group of `Util`: the height of one award row, answered from the device
// kind at every call.
namespace Util {

// 80 points on a tablet, 60 on every other device.
int getAwardViewHeight();

} // namespace Util
