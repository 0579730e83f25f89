#pragma once

#include <array>

namespace game {

// The cells of one of the 16 target shapes on the 2 x 3 grid (row 0 upper): the shape table
// that the target outline draws (TileFrame) and the round places. Shapes by choice (X filled):
//    0: XX     1: XXX    2: X/X    3: XX/.X   4: XX/X.   5: X./XX   6: .X/XX   7: XX/XX
//    8: XXX/.X.  9: .X./XXX  10: XX./.XX  11: .XX/XX.  12: X../XXX  13: ..X/XXX
//   14: XXX/X..  15: XXX/..X
// A choice of 16 or more is the full 2 x 3 rectangle, a negative one the full 1 x 2.
struct TargetShape {
    static constexpr int kGridRows = 2;
    static constexpr int kGridCols = 3;

    int rows = 1; // 1 or 2
    int cols = 2; // 1 to 3
    std::array<bool, kGridRows * kGridCols> cells{};

    static TargetShape of(int choice);

    // Whether the cell is filled; any cell outside the grid answers false.
    bool filled(int r, int c) const
    {
        if (r < 0 || r >= kGridRows || c < 0 || c >= kGridCols) return false;
        return cells[static_cast<std::size_t>(r * kGridCols + c)];
    }
};

} // namespace game
