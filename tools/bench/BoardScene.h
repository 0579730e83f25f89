#pragma once

#include <memory>

namespace ui {
class Window;
}

namespace bench {

// A game screen as the benchmark draws it: the tablet's background, a board of `size` x
// `size` tiles (each a tile picture holding an icon picture) and the labels around it.
std::shared_ptr<ui::Window> makeBoardScene(int size);

} // namespace bench
