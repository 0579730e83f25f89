/*
 * Supplies the row height shared by row frames and the list's content size.
 */
#include "screens/AwardViewHeight.h"

#include "util/Util.h"

namespace Util {

int getAwardViewHeight() { return isIPad() ? 80 : 60; }

} // namespace Util
