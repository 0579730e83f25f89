/*
 * Turns a choice number into a box of rows and columns, then fills its cells: the two-row shapes
 * with a gap by their own cases, the full rectangles by the default.
 */
#include "game/TargetShape.h"

namespace game {

TargetShape TargetShape::of(int choice)
{
    TargetShape shape;
    shape.rows = choice < 2 ? 1 : 2;
    // Choice 2 is tested first as the one upright pair; 0, 3 to 7 and negatives fall through to
    // two columns.
    shape.cols = choice == 2 ? 1 : (choice == 1 || choice >= 8) ? 3 : 2;
    const int last = shape.cols - 1;
    auto set = [&shape](int r, int c) { shape.cells[static_cast<std::size_t>(r * kGridCols + c)] = true; };
    auto fillRow = [&set](int r, int from, int to) {
        for (int c = from; c <= to; ++c) set(r, c);
    };
    // Cases share code because they count from last: choice 6 (last = 1) gives .X/XX and choice 13
    // (last = 2) gives ..X/XXX.
    switch (choice) {
    case 3:
    case 15:
        fillRow(0, 0, last);
        set(1, last);
        break;
    case 4:
    case 14:
        fillRow(0, 0, last);
        set(1, 0);
        break;
    case 8:
        fillRow(0, 0, last);
        set(1, 1);
        break;
    case 6:
    case 13:
        fillRow(1, 0, last);
        set(0, last);
        break;
    case 5:
    case 12:
        fillRow(1, 0, last);
        set(0, 0);
        break;
    case 9:
        fillRow(1, 0, last);
        set(0, 1);
        break;
    case 10:
        fillRow(0, 0, last - 1);
        fillRow(1, 1, last);
        break;
    case 11:
        fillRow(0, 1, last);
        fillRow(1, 0, last - 1);
        break;
    default:
        for (int r = 0; r < shape.rows; ++r) fillRow(r, 0, last);
        break;
    }
    return shape;
}

} // namespace game
