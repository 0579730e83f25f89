/*
 * Builds the outline of a target shape from one picture view per filled cell and plays its match
 * spin. The cells are held twice, as subviews for display and in subViewArr_, which the spin and
 * the removal walk. TargetShape alone decides which cells exist, so drawing, hit answers and the
 * driver description agree.
 */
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

} // namespace

// The constructor is private, out of reach of std::make_shared, hence the plain new. The cells are
// added once a shared pointer owns the frame.
std::shared_ptr<TileFrame> TileFrame::create(int choice, double tileSize)
{
    std::shared_ptr<TileFrame> frame(new TileFrame(choice, tileSize));
    frame->addCells();
    return frame;
}

// shape_ is declared before row_ and col_, so it is already built when they read it; keep that
// order in the class.
TileFrame::TileFrame(int choice, double tileSize)
    : shape_(TargetShape::of(choice)), row_(shape_.rows), col_(shape_.cols), tileSize_(tileSize)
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

// A cell view on each filled cell of the shape, row by row.
void TileFrame::addCells()
{
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridCols; ++c)
            if (shape_.filled(r, c)) addTileFrameAtRow(r, c);
}

void TileFrame::addTileFrameAtRow(int r, int c)
{
    if (r < 0 || r >= kGridRows || c < 0 || c >= kGridCols) throw std::out_of_range("TileFrame: cell outside the 2 x 3 grid");
    const auto size = static_cast<float>(tileSize_);
    auto cell = ui::View::make<ui::ImageView>(ui::Rect{0, 0, size, size});
    cell->setImage(Util::getImage("tileframe.png"));
    cell->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell->setBackgroundColor(ui::Color::clear());
    subViewArr_.push_back(cell);
    addSubview(cell);
    // The centre lies half a tile in from the cell's corner: at tile size 60, cell (1, 2) is
    // centred on (150, 90).
    cell->setCenter({static_cast<float>(c * tileSize_ + tileSize_ * 0.5), static_cast<float>(r * tileSize_ + tileSize_ * 0.5)});
}

bool TileFrame::checkFilledRow(int r, int c) const { return shape_.filled(r, c); }

void TileFrame::showMatched(std::weak_ptr<TileFrameDelegate> controller)
{
    ui::animate(
        kSpinDuration,
        [this] {
            // One draw before the loop, so all cells turn the same way.
            const float angle = ::random() % 2 != 0 ? kSpinAngle : -kSpinAngle;
            for (const auto& cell : subViewArr_) cell->setTransform(ui::Transform::makeRotation(angle));
            setAlpha(0);
        },
        [controller = std::move(controller)](bool) {
            // The completion holds just the weak controller, not this outline, and does nothing
            // when the controller has gone.
            if (auto delegate = controller.lock()) delegate->doneShowMatched();
        });
}

void TileFrame::releaseSubViews()
{
    // The list is emptied after the views are detached, so a second call, such as the destructor's
    // after an owner's, finds nothing to do.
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
