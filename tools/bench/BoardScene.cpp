/*
 * Builds a fixed game screen as a view tree for the drawing benchmark: background first, then the
 * board, then the labels, so that later views lie on top. The content depends on the board size
 * alone, which keeps runs comparable. The tile in the middle is handed back beside the window so
 * the caller can animate it by itself.
 */
#include "BoardScene.h"

#include <cstdio>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace bench {

namespace {
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, float size, int lines = 1)
{
    auto view = ui::View::make<ui::Label>(frame);
    view->setText(text);
    view->setFont(ui::Font::boldSystemFont(size));
    view->setTextColor(ui::Color::white());
    view->setShadowColor({0, 0, 0, 0.6f});
    view->setShadowOffset({1, 1});
    view->setNumberOfLines(lines);
    return view;
}
} // namespace

BoardScene makeBoardScene(int size)
{
    constexpr float kScreenWidth = 768, kScreenHeight = 1024;
    auto window = ui::View::make<ui::Window>(ui::Rect(0, 0, kScreenWidth, kScreenHeight));
    auto background = ui::View::make<ui::ImageView>(ui::Rect(0, 0, kScreenWidth, kScreenHeight));
    background->setImageNamed("background-iPad.png");
    window->addSubview(background);

    // The board is 720 points wide whatever its size, which leaves 24 points on either side of the
    // 768-point screen. A size of 15 gives tiles of 48 points.
    const float tile = 720.0f / static_cast<float>(size);
    std::shared_ptr<ui::View> clue;
    auto board = ui::View::make(ui::Rect(24, 180, tile * static_cast<float>(size), tile * static_cast<float>(size)));
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            auto cell = ui::View::make<ui::ImageView>(ui::Rect(static_cast<float>(col) * tile, static_cast<float>(row) * tile, tile, tile));
            cell->setImageNamed((row + col) % 2 ? "tilebg1.png" : "tilebg0.png");
            // The icon's frame is relative to its tile: a margin of a tenth on each side, so a
            // 48-point tile holds an icon of 38.4 points at 4.8.
            auto icon = ui::View::make<ui::ImageView>(ui::Rect(tile * 0.1f, tile * 0.1f, tile * 0.8f, tile * 0.8f));
            char name[32];
            // The remainder stays within 0 to 19, the icon numbers of a theme. Because 3 shares no
            // factor with 20, up to 20 neighbours in a row all differ. Row 1, column 2 gives 13,
            // "things13.png".
            std::snprintf(name, sizeof name, "things%02d.png", (row * 7 + col * 3) % 20);
            icon->setImageNamed(name);
            cell->addSubview(icon);
            // For size 15 this is row 7, column 7; an even size takes the lower right of the four
            // middle tiles.
            if (row == size / 2 && col == size / 2) clue = cell;
            board->addSubview(cell);
        }
    }
    window->addSubview(board);

    window->addSubview(label({24, 40, 360, 40}, "Score 12 340", 30));
    window->addSubview(label({420, 40, 324, 40}, "Time 87.3", 30));
    window->addSubview(label({24, 100, 720, 30}, "Level 7   Combo x3", 22));
    auto hint = label({24, 920, 720, 80}, "Drag the outline onto the place of the board whose icons match the preview.", 24, 0);
    hint->setTextAlignment(ui::TextAlignment::Center);
    window->addSubview(hint);
    return {window, clue};
}

} // namespace bench
