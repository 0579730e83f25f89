#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace game {

// One square icon tile: a background picture chosen by the parity of its id ("tilebg0.png"
// for an even id, "tilebg1.png" for an odd one) and, inset by 5 points, the icon picture of a
// theme (base word and two-digit icon number: "sports07.png"). Its owner places it.
//
// The clue pulse grows the tile to 1.7 times its size over 0.5 s and back over 0.5 s, again
// and again, with the hint sound (the function its maker gave) at the start of every growth,
// until stopShowingClue or showDisappear.
class GameTile : public ui::View {
public:
    // A quiet tile of frame (0, 0, size, size). `playHint` plays the hint sound of its clue; a
    // tile without one pulses in silence.
    static std::shared_ptr<GameTile> create(int id, std::string imgName, int imgIdx, double imgSize,
                                            std::function<void()> playHint = {});
    ~GameTile() override;

    std::string className() const override { return "GameTile"; }

    // Starts the clue pulse unless it already runs.
    void showClue();
    // Ends the pulse at once: the tile is back at its own size, without animation, and no
    // further hint sound comes.
    void stopShowingClue();
    // Ends the pulse, then fades the tile to transparent and a third of its size over 1.0 s.
    // It stays in its superview, invisible, until its owner removes it.
    void showDisappear();

    // The id (its parity chooses the background).
    int idx() const { return idx_; }
    // Set by the game screen on the tiles under the current target; false when made.
    bool toMatch() const { return toMatch_; }
    void setToMatch(bool toMatch) { toMatch_ = toMatch; }
    // The theme's image base word.
    const std::string& imgName() const { return imgName_; }
    void setImgName(std::string imgName) { imgName_ = std::move(imgName); }
    // The icon number, from 0.
    int imgIdx() const { return imgIdx_; }
    bool isShowingClue() const { return showingClue_; }

    // idx, imgName, imgIdx, toMatch and showingClue.
    void describeForDriver(nlohmann::json& out) const override;

private:
    GameTile(int id, std::string imgName, int imgIdx, double imgSize, std::function<void()> playHint);
    void addImageViews(double imgSize);
    void makeLarger();
    void makeSmaller();
    // The did-stop of one half of the pulse: runs `half` unless the tile is gone or its pulse
    // was stopped (or stopped and started anew) meanwhile.
    std::function<void(bool)> thenRun(void (GameTile::*half)());

    int idx_;
    bool toMatch_ = false;
    std::string imgName_;
    int imgIdx_;
    std::function<void()> playHint_;
    bool showingClue_ = false;
    // Counts the pulses started, so a half of an ended pulse cannot join a new one.
    unsigned pulse_ = 0;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::ImageView> imgView_;
};

} // namespace game
