/*
 * Holds the awards as compile-time data and hands them out by reference. Each row ties its texts
 * and icon to a measure and a threshold, which `AwardEntry::fraction` turns into progress. A row's
 * id is also its position in the awards list, and the number shown on a completed award is the id
 * plus one, so the build checks the order.
 */
#include "screens/AwardTable.h"

namespace screens {

namespace {

using enum AwardMeasure;

// Columns follow the fields of `AwardEntry`. The hour and minute awards measure finished games,
// one minute each, so 4 hours is a threshold of 240. A threshold of 0 turns a row into a yes/no
// award: one finished game completes row 0. Rows 26 and 33 set a tablet text and a tablet
// threshold together (9 rather than 7, 12 rather than 8); change both, or the text will promise a
// different goal from the one measured.
constexpr std::array<AwardEntry, kAwardCount> kAwards = {{
    {0, "First strike", "Play one game", "", "button00.png", GamesFinished, 0, 0},
    {1, "Short timer", "Play for 5 minutes", "", "button02.png", GamesFinished, 5, 0},
    {2, "Challenge your friends", "Share this awesome game on Facebook!", "", "button03.png", LastPostTime, 0, 0},
    {3, "Nice start", "Get 2 awards", "", "button01.png", CompletedAwards, 2, 0},
    {4, "Read the instruction", "Get record score of 25000", "", "button03.png", BestScore, 25000, 0},
    {5, "Pressed for time", "Match the items 100 times", "", "button00.png", TotalMatches, 100, 0},
    {6, "Getting the hang of it", "Play for 15 minutes", "", "button02.png", GamesFinished, 15, 0},
    {7, "Pressure", "Match the items 400 times", "", "button00.png", TotalMatches, 400, 0},
    {8, "Medalist", "Get 5 awards", "", "button01.png", CompletedAwards, 5, 0},
    {9, "Keep trying", "Play for 30 minutes", "", "button02.png", GamesFinished, 30, 0},
    {10, "Way below average", "Get record score of 50000", "", "button03.png", BestScore, 50000, 0},
    {11, "Fast reaction", "Achieve max 3 combo tap!", "", "button04.png", BestCombo, 3, 0},
    {12, "Great Depression", "Match the items 1000 times", "", "button00.png", TotalMatches, 1000, 0},
    {13, "Below average", "Get record score of 75000", "", "button03.png", BestScore, 75000, 0},
    {14, "Hour glass", "Play for 1 hour", "", "button02.png", GamesFinished, 60, 0},
    {15, "Pentagon", "Achieve max 5 combo tap!", "", "button04.png", BestCombo, 5, 0},
    {16, "Committed", "Play for 2 hours", "", "button02.png", GamesFinished, 120, 0},
    {17, "Decorated", "Get 10 awards", "", "button01.png", CompletedAwards, 10, 0},
    {18, "Grand Canyon", "Match the items 5000 times", "", "button00.png", TotalMatches, 5000, 0},
    {19, "Average", "Get record score of 100000", "", "button03.png", BestScore, 100000, 0},
    {20, "Slightly above average", "Get record score of 150000", "", "button03.png", BestScore, 150000, 0},
    {21, "Crater", "Match the items 10000 times", "", "button00.png", TotalMatches, 10000, 0},
    {22, "Above average", "Get record score of 200000", "", "button03.png", BestScore, 200000, 0},
    {23, "Dedicated", "Play for 4 hours", "", "button02.png", GamesFinished, 240, 0},
    {24, "Collector", "Get 20 awards", "", "button01.png", CompletedAwards, 20, 0},
    {25, "Impressive", "Get record score of 250000", "", "button03.png", BestScore, 250000, 0},
    {26, "Lightning fast", "Achieve max 7 combo tap!", "Achieve max 9 combo tap!", "button04.png", BestCombo, 7, 9},
    {27, "Sweaty palms", "Get record score of 300000", "", "button03.png", BestScore, 300000, 0},
    {28, "Need a break", "Get record score of 400000", "", "button03.png", BestScore, 400000, 0},
    {29, "Get some fresh air", "Play for 8 hours", "", "button02.png", GamesFinished, 480, 0},
    {30, "Need a massage", "Get record score of 500000", "", "button03.png", BestScore, 500000, 0},
    {31, "Veteran", "Get 30 awards", "", "button01.png", CompletedAwards, 30, 0},
    {32, "Burned fingers", "Get record score of 750000", "", "button03.png", BestScore, 750000, 0},
    {33, "Super human", "Achieve max 8 combo tap!", "Achieve max 12 combo tap!", "button04.png", BestCombo, 8, 12},
    {34, "Get a life", "Play for 24 hours", "", "button02.png", GamesFinished, 1440, 0},
    {35, "In need of therapy", "Get record score of 1000000", "", "button03.png", BestScore, 1000000, 0},
}};

// The table's ids are its places.
constexpr bool idsInOrder()
{
    // The index is cast because ids are signed. Swapping rows 3 and 4 would stop the loop at index
    // 3.
    for (std::size_t i = 0; i < kAwards.size(); ++i)
        if (kAwards[i].id != static_cast<int>(i)) return false;
    return true;
}
// This also catches a count raised without a new row: with 37 places the last one would be
// zero-filled, and its id 0 is not 36.
static_assert(idsInOrder());

} // namespace

// The table has static storage, so the reference and the string views in it stay valid for the
// whole run.
const std::array<AwardEntry, kAwardCount>& awardTable() { return kAwards; }

} // namespace screens
