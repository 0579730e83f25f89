#include "game/TileFrame.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "util/Util.h"

namespace game {

namespace {

constexpr double kSpinDuration = 1.0;
constexpr float kSpinAngle = 3.14f;

int rowsOf(int choice) { return choice < 2 ? 1 : 2; }

int colsOf(int choice)
{
    if (choice == 2) return 1;
    if (choice == 1 || choice >= 8) return 3;
    return 2;
}

} // namespace

std::shared_ptr<TileFrame> TileFrame::create(int choice, double tileSize)
{
    std::shared_ptr<TileFrame> frame(new TileFrame(choice, tileSize));
    frame->addCells(choice);
    return frame;
}

TileFrame::TileFrame(int choice, double tileSize) : row_(rowsOf(choice)), col_(colsOf(choice)), tileSize_(tileSize)
{
    fnd::log("TileFrame init");
    subViewArr_.reserve(kGridRows * kGridCols);
    setFrame({0, 0, static_cast<float>(col_ * tileSize_), static_cast<float>(row_ * tileSize_)});
}

TileFrame::~TileFrame()
{
    fnd::log("TileFrame dealloc");
    releaseSubViews();
}

// One filled cell of one row, then the whole other row, or the rectangle.
void TileFrame::addCells(int choice)
{
    const int last = col_ - 1;
    auto fillRow = [&](int r, int from, int to) {
        for (int c = from; c <= to; ++c) addTileFrameAtRow(r, c);
    };
    switch (choice) {
    case 3:
    case 15:
        fillRow(0, 0, last);
        addTileFrameAtRow(1, last);
        break;
    case 4:
    case 14:
        fillRow(0, 0, last);
        addTileFrameAtRow(1, 0);
        break;
    case 8:
        fillRow(0, 0, last);
        addTileFrameAtRow(1, 1);
        break;
    case 6:
    case 13:
        fillRow(1, 0, last);
        addTileFrameAtRow(0, last);
        break;
    case 5:
    case 12:
        fillRow(1, 0, last);
        addTileFrameAtRow(0, 0);
        break;
    case 9:
        fillRow(1, 0, last);
        addTileFrameAtRow(0, 1);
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
        for (int r = 0; r < row_; ++r) fillRow(r, 0, last);
        break;
    }
}

void TileFrame::addTileFrameAtRow(int r, int c)
{
    if (r < 0 || r >= kGridRows || c < 0 || c >= kGridCols) throw std::out_of_range("TileFrame: cell outside the 2 x 3 grid");
    gridArr_[static_cast<std::size_t>(r * kGridCols + c)] = 1;
    const auto size = static_cast<float>(tileSize_);
    auto cell = ui::View::make<ui::ImageView>(ui::Rect{0, 0, size, size});
    cell->setImage(Util::getImage("tileframe.png"));
    cell->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell->setBackgroundColor(ui::Color::clear());
    subViewArr_.push_back(cell);
    addSubview(cell);
    cell->setCenter({static_cast<float>(c * tileSize_ + tileSize_ * 0.5), static_cast<float>(r * tileSize_ + tileSize_ * 0.5)});
}

bool TileFrame::checkFilledRow(int r, int c) const
{
    if (r < 0 || r >= kGridRows || c < 0 || c >= kGridCols) return false;
    return gridArr_[static_cast<std::size_t>(r * kGridCols + c)] > 0;
}

void TileFrame::showMatched(std::weak_ptr<TileFrameDelegate> controller)
{
    ui::animate(
        kSpinDuration,
        [this] {
            const float angle = ::random() % 2 != 0 ? kSpinAngle : -kSpinAngle;
            for (const auto& cell : subViewArr_) cell->setTransform(ui::Transform::makeRotation(angle));
            setAlpha(0);
        },
        [controller = std::move(controller)](bool) {
            if (auto delegate = controller.lock()) delegate->doneShowMatched();
        });
}

void TileFrame::releaseSubViews()
{
    for (const auto& cell : subViewArr_) cell->removeFromSuperview();
    subViewArr_.clear();
}

void TileFrame::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["rows"] = row_;
    out["cols"] = col_;
    out["tileSize"] = tileSize_;
    out["activated"] = activated_;
    auto cells = nlohmann::json::array();
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridCols; ++c)
            if (checkFilledRow(r, c)) cells.push_back({r, c});
    out["cells"] = cells;
}

} // namespace game
