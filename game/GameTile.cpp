/*
 * Builds a square tile from a background and an icon picture and runs its clue pulse. The pulse is
 * a chain of animations without a timer: makeLarger and makeSmaller each name the other as the
 * half to run next, through thenRun. showingClue_ says whether the chain may go on, and pulse_
 * tells callbacks of an earlier chain from those of the current one.
 */
#include "game/GameTile.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/ui/Animation.h"
#include "util/Util.h"

namespace game {

namespace {

constexpr float kIconInset = 5;
constexpr double kPulseHalf = 0.5;
constexpr float kPulseScale = 1.7f;
constexpr double kDisappearDuration = 1.0;
constexpr float kDisappearScale = 0.3f;

// Comparing with 0 also works for negative ids: -3 % 2 is -1, which still picks the odd picture.
std::string backgroundName(int id) { return id % 2 != 0 ? "tilebg1.png" : "tilebg0.png"; }

std::string iconName(const std::string& baseWord, int number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return baseWord + digits + ".png";
}

} // namespace

std::shared_ptr<GameTile> GameTile::create(int id, std::string imgName, int imgIdx, double imgSize,
                                           std::function<void()> playHint)
{
    // The constructor is private, out of reach of std::make_shared. The image views are added only
    // once a shared pointer owns the tile.
    std::shared_ptr<GameTile> tile(new GameTile(id, std::move(imgName), imgIdx, imgSize, std::move(playHint)));
    tile->addImageViews(imgSize);
    return tile;
}

GameTile::GameTile(int id, std::string imgName, int imgIdx, double imgSize, std::function<void()> playHint)
    : View(ui::Rect{0, 0, static_cast<float>(imgSize), static_cast<float>(imgSize)}),
      idx_(id),
      imgName_(std::move(imgName)),
      imgIdx_(imgIdx),
      playHint_(std::move(playHint))
{
}

void GameTile::addImageViews(double imgSize)
{
    const auto size = static_cast<float>(imgSize);
    bgView_ = ui::View::make<ui::ImageView>(ui::Rect{0, 0, size, size});
    bgView_->setContentMode(ui::ContentMode::ScaleToFill);
    bgView_->setBackgroundColor(ui::Color::clear());
    bgView_->setImage(Util::getImage(backgroundName(idx_)));

    imgView_ = ui::View::make<ui::ImageView>(
        ui::Rect{kIconInset, kIconInset, size - 2 * kIconInset, size - 2 * kIconInset});
    imgView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgView_->setBackgroundColor(ui::Color::clear());
    imgView_->setImage(Util::getImage(iconName(imgName_, imgIdx_)));

    addSubview(bgView_);
    addSubview(imgView_);
}

GameTile::~GameTile()
{
    showingClue_ = false;
    for (const auto& view : {bgView_, imgView_})
        if (view) view->removeFromSuperview();
}

void GameTile::showClue()
{
    if (showingClue_) return;
    showingClue_ = true;
    // Callbacks still pending from a stopped pulse carry the old number and fail the test in
    // thenRun. Without this, a stop and a quick restart would leave two chains running on one
    // tile.
    ++pulse_;
    makeLarger();
}

void GameTile::stopShowingClue()
{
    // pulse_ stays as it is: a pending callback may still pass thenRun, but the half it calls
    // returns on this flag.
    showingClue_ = false;
    ui::performWithoutAnimation([this] { setTransform(ui::Transform::identity()); });
}

void GameTile::showDisappear()
{
    // Puts the tile back at its own size, so the shrinking starts from there, and keeps a pending
    // half from changing the scale during the fade.
    stopShowingClue();
    ui::animate(kDisappearDuration, [this] {
        setAlpha(0);
        setTransform(ui::Transform::makeScale(kDisappearScale, kDisappearScale));
    });
}

void GameTile::makeLarger()
{
    if (!showingClue_) return;
    if (playHint_) playHint_();
    ui::animate(kPulseHalf, [this] { setTransform(ui::Transform::makeScale(kPulseScale, kPulseScale)); },
                thenRun(&GameTile::makeSmaller));
}

void GameTile::makeSmaller()
{
    if (!showingClue_) return;
    ui::animate(kPulseHalf, [this] { setTransform(ui::Transform::identity()); }, thenRun(&GameTile::makeLarger));
}

std::function<void(bool)> GameTile::thenRun(void (GameTile::*half)())
{
    // Holds the tile weakly, so a pending animation does not prolong its life. The bool is
    // ignored: the flag and the pulse number alone decide whether the next half runs.
    return [tile = weakAs<GameTile>(), pulse = pulse_, half](bool) {
        const auto self = tile.lock();
        if (self && self->pulse_ == pulse) ((*self).*half)();
    };
}

void GameTile::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["idx"] = idx_;
    out["imgName"] = imgName_;
    out["imgIdx"] = imgIdx_;
    out["toMatch"] = toMatch_;
    out["showingClue"] = showingClue_;
}

} // namespace game
