/*
 * Turns the flat list of views in one `tree` answer into places and a game board that tests can
 * work with. The free functions find a view and phrase the coordinates of a tap or drag. GameView
 * copies the list, marks the screen, preview and outline in a first pass, then derives the board
 * grid and the preview's shape from window coordinates. targetCandidates lays that shape over the
 * grid to find where the outline could be dropped. A GameView is a snapshot, so a new one is
 * needed after a command that changes the screen.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// What a player reads off the driver's `tree`: places to tap, and the game screen.
namespace acceptance {

using nlohmann::json;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
};

inline Box boxOf(const json& view)
{
    // The array holds x, y, width and height in that order, in window coordinates, so boxes of
    // views with different parents can be compared directly.
    const json& f = view["windowFrame"];
    return {f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()};
}

inline std::string at(double x, double y)
{
    // The stream's default format keeps six significant digits and drops trailing zeros: 187.5 and
    // 40.0 become "187.5 40".
    std::ostringstream text;
    text << x << ' ' << y;
    return text.str();
}

// What a player sees of the game screen in one `tree`: the board as a grid of icons, the
// preview's icons in their cells, the outline, and the labels and panels.
struct GameView {
    // Two icons are equal when both the name and the index match; a board tile that shares just
    // the name does not fit the preview.
    struct Icon {
        std::string name;
        int index = 0;
        bool operator==(const Icon&) const = default;
    };

    // The order matters: readBoard picks tiles by screenIndex and readPreview by previewIndex, so
    // the pass over the views has to set both first.
    explicit GameView(const json& tree) : views(tree.at("views"))
    {
        for (const auto& view : views) {
            // The parent of timeLabel is taken as the game screen, so without that label in the
            // tree screenIndex stays -1 and onScreen is false.
            if (view.value("outlet", "") == "timeLabel") screenIndex = view["parent"].get<int>();
            if (view["class"] == "TileShow") previewIndex = view["index"].get<int>();
            if (view["class"] == "TileFrame") outline = &view;
        }
        readBoard();
        readPreview();
    }

    const json* outlet(const std::string& name) const
    {
        for (const auto& view : views)
            if (view.value("outlet", "") == name) return &view;
        return nullptr;
    }
    bool onScreen() const { return screenIndex >= 0; }
    // onScreen is tested first because outlet gives null for a name that is not in the tree, as on
    // the menu. On a game screen gameoverView must be present, hidden or not.
    bool gameOver() const { return onScreen() && outlet("gameoverView")->value("visible", false); }
    // The outlet must be in the tree: its pointer is dereferenced unchecked.
    std::string text(const std::string& outletName) const { return (*outlet(outletName))["text"]; }

    // The places of the board where the preview's icons lie in the preview's arrangement,
    // as the centre of the shape's rectangle there.
    std::vector<std::pair<double, double>> targetCandidates() const
    {
        std::vector<std::pair<double, double>> found;
        const int n = static_cast<int>(columns.size());
        for (int r0 = 0; r0 + previewRows <= n; ++r0)
            for (int c0 = 0; c0 + previewCols <= n; ++c0) {
                bool fits = true;
                for (const auto& [cell, icon] : preview) {
                    const auto it = board.find({r0 + cell.first, c0 + cell.second});
                    if (it == board.end() || !(it->second == icon)) fits = false;
                }
                if (!fits) continue;
                // Column centres are widened by half a tile to reach the outer edges. With centres
                // 20, 60, 100 and 140 and tiles of 40, a shape two columns wide at c0 = 1 spans 40
                // to 120, so its middle is 80.
                const double left = columns[c0] - tileSize / 2, right = columns[c0 + previewCols - 1] + tileSize / 2;
                const double top = rows[r0] - tileSize / 2, bottom = rows[r0 + previewRows - 1] + tileSize / 2;
                found.emplace_back((left + right) / 2, (top + bottom) / 2);
            }
        return found;
    }

    // An own copy, so the tree passed in may be a temporary. outline and the pointers from outlet
    // point into it and must not outlive this object.
    const json views;
    int screenIndex = -1;
    int previewIndex = -1;
    const json* outline = nullptr;
    std::map<std::pair<int, int>, Icon> board;
    std::vector<double> rows, columns;
    double tileSize = 0;
    std::map<std::pair<int, int>, Icon> preview;
    int previewRows = 0, previewCols = 0;

private:
    // Merges coordinates that differ by rounding. After sorting, a value is kept when it lies more
    // than 1 beyond the last one kept: 20, 20.4, 60 gives 20, 60.
    static std::vector<double> distinct(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        std::vector<double> out;
        for (const double v : values)
            if (out.empty() || v - out.back() > 1) out.push_back(v);
        return out;
    }

    void readBoard()
    {
        std::vector<const json*> tiles;
        for (const auto& view : views)
            if (view["class"] == "GameTile" && view["parent"] == screenIndex && view.value("visible", false))
                tiles.push_back(&view);
        std::vector<double> xs, ys;
        for (const auto* tile : tiles) {
            xs.push_back(boxOf(*tile).midX());
            ys.push_back(boxOf(*tile).midY());
        }
        columns = distinct(xs);
        rows = distinct(ys);
        // Tiles are taken to adjoin, so the distance between two neighbouring centres is the tile
        // size. With fewer than two columns it stays 0.
        if (columns.size() > 1) tileSize = columns[1] - columns[0];
        // Maps a centre back to its index in the merged grid. An exact lookup would miss values
        // that distinct merged away: 20.4 still belongs to index 0 of 20, 60.
        auto nearest = [](const std::vector<double>& grid, double v) {
            return static_cast<int>(std::min_element(grid.begin(), grid.end(),
                                                     [v](double a, double b) { return std::fabs(a - v) < std::fabs(b - v); }) -
                                    grid.begin());
        };
        for (const auto* tile : tiles)
            board[{nearest(rows, boxOf(*tile).midY()), nearest(columns, boxOf(*tile).midX())}] =
                Icon{(*tile)["imgName"], (*tile)["imgIdx"]};
    }

    void readPreview()
    {
        if (previewIndex < 0) return;
        // A view's index field doubles as its position in the list, which is what lets
        // previewIndex address it here.
        const Box area = boxOf(views[static_cast<std::size_t>(previewIndex)]);
        for (const auto& view : views) {
            if (view["class"] != "GameTile" || view["parent"] != previewIndex) continue;
            const Box copy = boxOf(view);
            // Dividing the middle, not the edge, keeps a small shift from changing the cell: in an
            // area starting at 100 with copies 20 wide, a middle at 150 gives 2.5, so column 2.
            const int row = static_cast<int>((copy.midY() - area.y) / copy.h);
            const int col = static_cast<int>((copy.midX() - area.x) / copy.w);
            preview[{row, col}] = Icon{view["imgName"], view["imgIdx"]};
        }
        for (const auto& [cell, icon] : preview) {
            // Counted from the area's first row and column, so blank leading ones belong to the
            // shape: icons in row 1 alone still give previewRows 2.
            previewRows = std::max(previewRows, cell.first + 1);
            previewCols = std::max(previewCols, cell.second + 1);
        }
    }
};

// The first view of the tree with that outlet name, or null.
inline const json* viewWithOutlet(const json& tree, const std::string& outlet)
{
    // The result points into the caller's tree, which must stay alive as long as the pointer is
    // used.
    for (const auto& view : tree.at("views"))
        if (view.value("outlet", "") == outlet) return &view;
    return nullptr;
}

// The driver's tap on the middle of a view.
inline std::string tapOn(const json& view)
{
    const Box box = boxOf(view);
    return "tap " + at(box.midX(), box.midY());
}

} // namespace acceptance
