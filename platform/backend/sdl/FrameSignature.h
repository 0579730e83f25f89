#pragma once

#include <cstdint>

namespace ui {
class Window;
}

namespace sdl {

// A digest of everything ViewPainter reads to draw the window at monotonic time `now`: the
// tree's order, each shown view's geometry, presentation values, colours and its class's own
// looks. Equal digests draw the same picture, so the windowed loop can leave out a frame after
// a timer that changed nothing on screen.
std::uint64_t frameSignature(const ui::Window& window, double now);

} // namespace sdl
