#pragma once

#include <memory>

#include "platform/foundation/Clock.h"

namespace fuzzsupport {

// A wall clock that stands still, so each input runs the same way every time.
inline void installStillClock() { fnd::setClock(std::make_shared<fnd::ManualClock>(400000000.0)); }

} // namespace fuzzsupport
