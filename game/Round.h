#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/GameParameters.h"
#include "game/GameResult.h"
#include "game/TargetShape.h"

namespace game {

// Where a round's chance comes from. Each call is one draw of random().
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual long next() = 0;
};

// The C library's random(), seeded elsewhere with srandom().
RandomSource& systemRandom();

// One board tile: its id (col + row % 2: its parity chooses the background), its icon and
// whether it lies under the current target.
struct BoardTile {
    int id = 0;
    int icon = 0;
    bool toMatch = false;
};

// One level's target: the shape choice and its cells, the place of its upper left cell on the
// board, and the place the outline starts from (never in the target's row or column).
struct Target {
    int choice = 0;
    TargetShape shape;
    int row = 0, col = 0;
    int startRow = 0, startCol = 0;
};

// What a change of the clock did.
struct ClockChange {
    // The time left now.
    double seconds = 0;
    // No time is left: the game is over, with the time-up hint of that strings key.
    bool timeUp = false;
    const char* hintKey = nullptr;
    // The last ten seconds: the clock shows red.
    bool warning = false;
    // A warning value whose tenths digit is 0 (once a second, from 9 down to 1): the warning sound.
    bool warningSecond = false;
    // The target has been up longer than the clue delay with 3 s or more left: the board
    // index of the target tile that shows the clue.
    std::optional<std::size_t> clueTile;
};

// What a match scored.
struct MatchOutcome {
    std::int32_t points = 0; // before the combo
    std::int32_t combo = 0;  // the combo after the match
    std::int32_t score = 0;  // the score after the match
};

// What the end of a match's spin leads to.
struct LevelChange {
    std::int32_t level = 0;
    // A growth level: the board has grown (up to the largest) and a new board is to be dealt.
    bool grew = false;
    std::int32_t boardSize = 0;
};

// Which message the game-over panel shows in place of the time-up hint.
enum class GameoverMessage { Hint, NewBest, JustUnlocked, PlayMoreUnlock, FullGamePromo };

// The rules of one game, with no view, timer, sound or menu: the board's icons and ids, the
// target's shape and places, the score, combo and longest run, the level and board growth
// with the time it adds, the clock's ticks and the target's time, the clue's start, the
// warnings and the game-over message. Every number comes from the random source in a fixed
// order: the icon deals with their redraws, the shape, the target place, the start place with
// its redraws, the hint key at time-out and the game-over message's draw.
//
// The combo and the longest run carry over from one game to the next of the same screen.
class Round {
public:
    static constexpr double kTick = 0.1;

    explicit Round(const GameParameters& parameters, RandomSource& random = systemRandom());

    const GameParameters& parameters() const { return params_; }

    // The theme's number of icons and score factor.
    void setTheme(std::int32_t numIcons, double themeFactor);
    // False when the theme has too few icons to deal every board size of a game: no icon may
    // show on more than n - 3 tiles of an n x n board.
    bool themeFillsBoards() const;
    std::int32_t numIcons() const { return numIcons_; }
    double themeFactor() const { return themeFactor_; }

    // --- Start ----------------------------------------------------------------------------
    // The first board size and growth steps.
    void resetLevels();
    // Level, score and matches of a new game; the target's time from 0.
    void resetGame();

    // --- Board and target -----------------------------------------------------------------
    std::int32_t boardSize() const { return numTileCols_; }
    void setBoardSize(std::int32_t columns) { numTileCols_ = columns; }
    // Draws the icon of the tile at that place, again until it shows on fewer than n - 3
    // tiles, and adds it to the board.
    const BoardTile& addTileAtRow(int row, int col);
    // Row by row.
    void fillBoard();
    void clearBoard();
    // Draws the shape, the target place and the start place, and marks the tiles under it.
    const Target& pickTarget();
    const std::vector<BoardTile>& board() const { return board_; }
    const Target& target() const { return target_; }
    const std::vector<int>& tilesCounter() const { return tilesCounter_; }

    // --- Drops, points and combos ---------------------------------------------------------
    // A match: its points by the target's time, the combo and the score; the target's time
    // starts again.
    MatchOutcome matched();
    // A miss ends the run.
    void missed();
    // A combo below 2 ends the run; the longest one is kept.
    void setCurrCombo(std::int32_t combo);
    std::int32_t score() const { return score_; }
    void setScore(std::int32_t score) { score_ = score; }
    std::int32_t currCombo() const { return currCombo_; }
    std::int32_t maxCombo() const { return maxCombo_; }
    void setMaxCombo(std::int32_t value) { maxCombo_ = value; }
    std::int32_t numMatched() const { return numMatched_; }
    void setNumMatched(std::int32_t value) { numMatched_ = value; }

    // --- Levels and growth ----------------------------------------------------------------
    // The next level; at a growth level the board grows by one and the next growth level
    // lies one level further off than the last.
    LevelChange nextLevel();
    // The time a growth level adds: a tenth of the whole seconds left, rounded up.
    double timeExtension() const;
    std::int32_t level() const { return level_; }
    void setLevel(std::int32_t level) { level_ = level; }
    std::int32_t timeExtIncr() const { return timeExtIncr_; }
    std::int32_t nextTimeExt() const { return nextTimeExt_; }

    // --- Clock ----------------------------------------------------------------------------
    // Sets the time left. Each call but the last one (no time left) counts a tick on the
    // target's time.
    ClockChange setRemainingTime(double seconds);
    // One tick of the clock: 0.1 s off the time left.
    ClockChange tick() { return setRemainingTime(remainingTime_ - kTick); }
    double remainingTime() const { return remainingTime_; }
    // The target's time, counted in ticks of 0.1 s.
    double lastStartTime() const { return lastStartTime_; }
    void setLastStartTime(double seconds) { lastStartTime_ = seconds; }

    // --- Game over ------------------------------------------------------------------------
    // The message after the record is updated: a theme just opened at 15, 30 or 50 finished
    // games; a new best score keeps its message; otherwise one draw chooses, up to 50 games
    // the unlock text (1 in 3), the promotion (1 in 3) or the hint, later the promotion or the
    // hint (1 in 2).
    GameoverMessage gameoverMessage(std::int32_t gamesFinished, bool newBest);
    GameResult result() const { return {score_, maxCombo_, numMatched_}; }

private:
    GameParameters params_;
    RandomSource& random_;
    std::int32_t numIcons_ = 0;
    double themeFactor_ = 0;
    std::int32_t numTileCols_ = 0;
    std::vector<BoardTile> board_;
    std::vector<int> tilesCounter_;
    Target target_;
    std::int32_t level_ = 0;
    std::int32_t score_ = 0;
    std::int32_t numMatched_ = 0;
    std::int32_t maxCombo_ = 0;
    std::int32_t currCombo_ = 0;
    double remainingTime_ = 0;
    double lastStartTime_ = 0;
    std::int32_t timeExtIncr_ = 0;
    std::int32_t nextTimeExt_ = 0;
};

} // namespace game
