#pragma once

#include <memory>

namespace ui {
class View;
class Window;
}

namespace bench {

// A game screen as the benchmark draws it: the tablet's background, a board of `size` x
// `size` tiles (each a tile picture holding an icon picture) and the labels around it.
struct BoardScene {
    std::shared_ptr<ui::Window> window;
    // The tile in the middle of the board, which pulses as the clue does in a game.
    std::shared_ptr<ui::View> clueTile;
};
BoardScene makeBoardScene(int size);

} // namespace bench
