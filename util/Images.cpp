/*
 * Looks images up by name and picks nib names by device: "Menu" becomes "Menu-iPad" on a tablet.
 */
#include "platform/media/Image.h"
#include "util/Util.h"

namespace Util {

std::shared_ptr<media::Image> getImage(std::string_view name) { return media::Image::named(name); }

std::string getNibName(std::string_view name)
{
    std::string nibName(name);
    if (isIPad()) nibName += "-iPad";
    return nibName;
}

} // namespace Util
