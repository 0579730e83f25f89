/*
 * Holds the state of one game and answers each event with a plain value that tells the screen what
 * to show. A game needs setTheme and resetLevels before the board is filled, and a full board
 * before pickTarget. Clock calls build up lastStartTime_, which matched() turns into points and a
 * combo and then sets back to 0. The order of the random draws is part of the behaviour: an added
 * or moved draw changes every later result for the same seed.
 */
#include "game/Round.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/MatchPoints.h"

namespace game {

namespace {

constexpr double kComboWindow = 4.0;
constexpr double kWarningTime = 10.0;
constexpr double kNoClueBelow = 3.0;

class CRandom : public RandomSource {
public:
    long next() override { return ::random(); }
};

// The finished-game counts at which a theme has just opened.
bool justUnlocked(std::int32_t gamesFinished)
{
    return gamesFinished == 15 || gamesFinished == 30 || gamesFinished == 50;
}

} // namespace

RandomSource& systemRandom()
{
    static CRandom random;
    return random;
}

// The parameters are copied but the random source is held by reference, so it must outlive the
// round.
Round::Round(const GameParameters& parameters, RandomSource& random)
    : params_(parameters), random_(random), tilesCounter_(static_cast<std::size_t>(parameters.tileCounterArrSize), 0)
{
}

void Round::setTheme(std::int32_t numIcons, double themeFactor)
{
    numIcons_ = numIcons;
    themeFactor_ = themeFactor;
}

bool Round::themeFillsBoards() const
{
    // The room left, icons x (n - 3) - n^2, is concave in n, so the smallest and the largest
    // board decide.
    const auto fits = [this](long n) { return n > 3 && static_cast<long>(numIcons_) * (n - 3) >= n * n; };
    // With 12 icons a 6 x 6 board just fits (12 x 3 = 36), but a 7 x 7 board does not (12 x 4 =
    // 48, below 49).
    return fits(params_.minNumCols) && fits(params_.maxNumCols);
}

void Round::resetLevels()
{
    nextTimeExt_ = timeExtIncr_ = params_.minNumCols + params_.nextTimeExtension;
    numTileCols_ = params_.minNumCols;
}

void Round::resetGame()
{
    level_ = 0;
    score_ = 0;
    numMatched_ = 0;
    lastStartTime_ = 0;
}

const BoardTile& Round::addTileAtRow(int row, int col)
{
    // On a 6 x 6 board an icon may show on at most 3 tiles. The redraw loop ends only while some
    // icon has room, which is what themeFillsBoards checks; numIcons_ must be above 0 and within
    // the size of tilesCounter_.
    const int limit = numTileCols_ - 3;
    long icon = 0;
    do {
        icon = random_.next() % numIcons_;
    } while (tilesCounter_[static_cast<std::size_t>(icon)] >= limit);
    ++tilesCounter_[static_cast<std::size_t>(icon)];
    board_.push_back({col + row % 2, static_cast<int>(icon), false});
    // The reference points into board_ and may dangle after the next tile is added.
    return board_.back();
}

void Round::fillBoard()
{
    for (int r = 0; r < numTileCols_; ++r)
        for (int c = 0; c < numTileCols_; ++c) addTileAtRow(r, c);
}

// The counts must go with the tiles, or the next deal would treat icons of the old board as used
// up.
void Round::clearBoard()
{
    board_.clear();
    std::fill(tilesCounter_.begin(), tilesCounter_.end(), 0);
}

const Target& Round::pickTarget()
{
    for (auto& tile : board_) tile.toMatch = false;

    Target t;
    t.choice = static_cast<int>(random_.next() % 16);
    t.shape = TargetShape::of(t.choice);
    const int rows = t.shape.rows, cols = t.shape.cols;
    const int n = numTileCols_;
    // A shape of 3 rows on a board of 6 has 6 - 3 + 1 = 4 possible rows, 0 to 3, so it never
    // sticks out.
    t.row = static_cast<int>(random_.next() % (n - rows + 1));
    t.col = static_cast<int>(random_.next() % (n - cols + 1));
    do {
        t.startRow = static_cast<int>(random_.next() % (n - rows + 1));
        // Both numbers are drawn again if either one equals the target's. The shape must leave at
        // least two places in each direction for the loop to end.
        t.startCol = static_cast<int>(random_.next() % (n - cols + 1));
    } while (t.startRow == t.row || t.startCol == t.col);

    // The board is stored row by row, so row r and column c lie at r x n + c; at() throws if the
    // board is not full.
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            if (t.shape.filled(j, k)) board_.at(static_cast<std::size_t>((t.row + j) * n + t.col + k)).toMatch = true;
    target_ = t;
    return target_;
}

MatchOutcome Round::matched()
{
    const double secondsUp = lastStartTime_;
    const int points = matchPoints(params_, secondsUp, themeFactor_);
    if (secondsUp <= kComboWindow) {
        if (currCombo_ < params_.maxCombo) setCurrCombo(currCombo_ + 1);
    } else {
        // A slow match ends the old run and is itself the first of a new one.
        setCurrCombo(1);
    }
    ++numMatched_;
    // The combo already includes this match: 200 points at a combo that rises from 2 to 3 add 600.
    score_ += points * currCombo_;
    lastStartTime_ = 0;
    return {points, currCombo_, score_};
}

void Round::missed() { setCurrCombo(0); }

void Round::setCurrCombo(std::int32_t combo)
{
    // Must run before currCombo_ is overwritten, as it saves the length of the run that ends here.
    if (combo < 2) maxCombo_ = std::max(maxCombo_, currCombo_);
    currCombo_ = combo <= 0 ? 0 : combo;
}

LevelChange Round::nextLevel()
{
    ++level_;
    if (level_ != nextTimeExt_) return {level_, false, numTileCols_};
    ++timeExtIncr_;
    // If the first growth level is 6, the step becomes 7 and the next ones are 13 and 21. At the
    // largest board grew is still true, so time is added and a new board dealt.
    nextTimeExt_ = level_ + timeExtIncr_;
    numTileCols_ = std::min(numTileCols_ + 1, params_.maxNumCols);
    return {level_, true, numTileCols_};
}

double Round::timeExtension() const { return std::ceil(std::floor(remainingTime_) * 0.1); }

ClockChange Round::setRemainingTime(double seconds)
{
    remainingTime_ = seconds;
    ClockChange change;
    change.seconds = seconds;
    if (seconds <= 0) {
        change.timeUp = true;
        change.hintKey = random_.next() % 2 != 0 ? "Hint2" : "Hint1";
        return change;
    }
    if (seconds <= kWarningTime) {
        change.warning = true;
        // On the values whose tenths digit is 0.
        const auto hundredths = static_cast<long>(std::floor(seconds * 100));
        // 9.04 s gives 904, then 90, whose last digit 0 sounds the warning; 8.94 s gives 89 and
        // stays silent.
        change.warningSecond = seconds >= 1 && (hundredths / 10) % 10 == 0;
    }
    lastStartTime_ += kTick;
    if (lastStartTime_ > params_.showClueDelay && seconds >= kNoClueBelow) {
        // Takes the first marked tile in board order, so the same tile is named at each tick until
        // the target changes.
        const auto first = std::find_if(board_.begin(), board_.end(), [](const BoardTile& t) { return t.toMatch; });
        if (first != board_.end()) change.clueTile = static_cast<std::size_t>(first - board_.begin());
    }
    return change;
}

GameoverMessage Round::gameoverMessage(std::int32_t gamesFinished, bool newBest)
{
    if (justUnlocked(gamesFinished)) return GameoverMessage::JustUnlocked;
    if (newBest) return GameoverMessage::NewBest;
    // Both tests share this one draw: 7 gives the unlock text, 9 the promotion and 8 the hint.
    const long draw = random_.next();
    if (gamesFinished <= 50) {
        if (draw % 3 == 1) return GameoverMessage::PlayMoreUnlock;
        if (draw % 3 == 0) return GameoverMessage::FullGamePromo;
    } else if (draw % 2 == 0) {
        return GameoverMessage::FullGamePromo;
    }
    return GameoverMessage::Hint;
}

} // namespace game
