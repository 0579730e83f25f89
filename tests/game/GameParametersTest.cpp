/*
 * Checks the per-device game settings against a hand-written table, and the arithmetic of the
 * distance function. The two table tests install a device profile for each row, then read the
 * settings back, once through the Util functions and once through the parameter rows behind them.
 * The distance tests need no device and so no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "game/GameParameters.h"
#include "platform/ui/Device.h"

namespace {

// The table below fills these fields by position, so a field added or moved here must be moved in
// each row as well.
struct Parameters {
    const char* profile;
    int leftOffset, topOffset, tileCounters, minCols, maxCols;
    double playTime, clueDelay;
    int timeExtension, maxCombo, maxScore, showSize;
};

// The row order matters: a later test pairs each row by index with a device kind. The last two
// rows differ only in the top offset, 109 against 65.
const Parameters kByDevice[] = {
    {"tablet", 24, 92, 300, 6, 15, 120.0, 10.0, -1, 11, 3000, 80},
    {"tall", 10, 109, 150, 4, 10, 90.0, 8.0, 1, 7, 2250, 40},
    {"phone", 10, 65, 150, 4, 10, 90.0, 8.0, 1, 7, 2250, 40},
};

class GameParametersTest : public ::testing::Test {
protected:
    // The installed profile outlives a test, so the default is put back, even after a failure.
    void TearDown() override { ui::installDeviceProfile(ui::DeviceProfile::defaultProfile()); }
};

TEST_F(GameParametersTest, EachDeviceKindHasItsValuesAskedAtEveryCall)
{
    for (const auto& p : kByDevice) {
        SCOPED_TRACE(p.profile);
        // Profiles change within one run, so a value cached at its first use would fail from the
        // second row on.
        ui::installDeviceProfile(*ui::DeviceProfile::named(p.profile));
        EXPECT_EQ(Util::getGameLeftOffset(), p.leftOffset);
        EXPECT_EQ(Util::getGameTopOffset(), p.topOffset);
        EXPECT_EQ(Util::getTileCounterArrSize(), p.tileCounters);
        EXPECT_EQ(Util::getGameMinNumCols(), p.minCols);
        EXPECT_EQ(Util::getGameMaxNumCols(), p.maxCols);
        EXPECT_EQ(Util::getGamePlayTime(), p.playTime);
        EXPECT_EQ(Util::getGameShowClueDelay(), p.clueDelay);
        // Negative on the tablet, which starts above the first growth level: 6 - 1 = 5, while the
        // phones have 4 + 1 = 5.
        EXPECT_EQ(Util::getNextTimeExtension(), p.timeExtension);
        EXPECT_EQ(Util::getGameMaxCombo(), p.maxCombo);
        EXPECT_EQ(Util::getGameMaxScore(), p.maxScore);
        EXPECT_EQ(Util::getTileShowSize(), p.showSize);
        // The first growth level is 5 everywhere.
        EXPECT_EQ(Util::getGameMinNumCols() + Util::getNextTimeExtension(), 5);
    }
}

TEST_F(GameParametersTest, TheDevicesKindPicksItsRowAndTheNamedFunctionsAnswerFromIt)
{
    const game::DeviceKind kinds[] = {game::DeviceKind::Tablet, game::DeviceKind::TallPhone, game::DeviceKind::Phone};
    for (std::size_t i = 0; i < std::size(kByDevice); ++i) {
        const auto& p = kByDevice[i];
        SCOPED_TRACE(p.profile);
        ui::installDeviceProfile(*ui::DeviceProfile::named(p.profile));
        EXPECT_EQ(game::currentDeviceKind(), kinds[i]);
        const auto& row = game::GameParameters::of(kinds[i]);
        // Compares addresses, not contents: current() must hand out the very row that of() does.
        EXPECT_EQ(&game::GameParameters::current(), &row);
        EXPECT_EQ(row.kind, kinds[i]);
        EXPECT_EQ(row.leftOffset, p.leftOffset);
        EXPECT_EQ(row.topOffset, p.topOffset);
        EXPECT_EQ(row.tileCounterArrSize, p.tileCounters);
        EXPECT_EQ(row.minNumCols, p.minCols);
        EXPECT_EQ(row.maxNumCols, p.maxCols);
        EXPECT_EQ(row.playTime, p.playTime);
        EXPECT_EQ(row.showClueDelay, p.clueDelay);
        EXPECT_EQ(row.nextTimeExtension, p.timeExtension);
        EXPECT_EQ(row.maxCombo, p.maxCombo);
        EXPECT_EQ(row.maxScore, p.maxScore);
        EXPECT_EQ(row.tileShowSize, p.showSize);
    }
}

TEST(ComputeDistance, EuclideanDistance)
{
    EXPECT_EQ(Util::computeDistance({12.5f, -3}, {12.5f, -3}), 0.0);
    EXPECT_EQ(Util::computeDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(Util::computeDistance({3, 4}, {0, 0}), 5.0);
    EXPECT_EQ(Util::computeDistance({-1, -1}, {2, 3}), 5.0);
}

// Both checks are exact on purpose. Squaring in double would give 4097 instead of about
// 4096.99988.
TEST(ComputeDistance, SquaresInSinglePrecisionAndTheRootInDouble)
{
    // 4097 squared is 16785409, which single precision holds only as 16785408.
    EXPECT_EQ(Util::computeDistance({0, 0}, {4097, 0}), std::sqrt(16785408.0));
    // The root of 2 is not cut to single precision.
    EXPECT_EQ(Util::computeDistance({0, 0}, {1, 1}), std::sqrt(2.0));
}

} // namespace
