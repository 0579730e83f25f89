/*
 * Drives a game tile on a hand-moved clock and checks its two pictures, its clue pulse, its
 * fade-out and what it reports to the driver. runFor moves the animations along with the clock
 * that stamps the hint sounds, so a pulse can be followed by its sound times as well as by its
 * size. The transform and alpha hold the value an animation is heading for, while the presentation
 * values hold what is on screen at that moment.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GameTile.h"
#include "platform/ui/Animation.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game::GameTile;
using ui::Transform;

// Index 0 is the background and 1 the icon above it. A missing index throws from at(), while a
// subview of another type comes back null.
std::shared_ptr<ui::ImageView> imageAt(const GameTile& tile, std::size_t index)
{
    return std::dynamic_pointer_cast<ui::ImageView>(tile.subviews().at(index));
}

const Transform kGrown = Transform::makeScale(1.7f, 1.7f);

class GameTileTest : public gametest::GameTest {
protected:
    // Made with the fixture, so before SetUp installs the picture folder and the device.
    // playHint() needs the shell, which the base class has already made by then.
    std::shared_ptr<GameTile> tile = GameTile::create(3, "things", 1, 40, playHint());
};

TEST_F(GameTileTest, BackgroundByParityOfTheIdUnderTheThemesIcon)
{
    struct Case {
        int id;
        const char* background;
    };
    // The row with -1 covers negative ids: -1 % 2 is -1 in C++, so a parity check written as == 1
    // would pick the wrong background.
    const Case cases[] = {{0, "tilebg0.png"}, {1, "tilebg1.png"}, {2, "tilebg0.png"}, {3, "tilebg1.png"},
                          {10, "tilebg0.png"}, {-1, "tilebg1.png"}};
    for (const auto& c : cases) {
        const auto made = GameTile::create(c.id, "sports", 7, 40);
        ASSERT_EQ(made->subviews().size(), 2u);
        const auto background = imageAt(*made, 0), icon = imageAt(*made, 1);
        EXPECT_EQ(background->imageName(), c.background) << "id " << c.id;
        EXPECT_EQ(icon->imageName(), "sports07.png");
        EXPECT_NE(icon->image(), nullptr);
    }
    // The icon number is padded to two digits: 7 becomes 07 above, and 12 stays as it is.
    EXPECT_EQ(imageAt(*GameTile::create(0, "emoticons", 12, 40), 1)->imageName(), "emoticons12.png");
}

TEST_F(GameTileTest, IconIsInsetByFivePointsOnEverySide)
{
    for (const double size : {40.0, 120.0, 75.0}) {
        const auto made = GameTile::create(0, "things", 0, size);
        const auto s = static_cast<float>(size);
        EXPECT_EQ(made->frame(), (ui::Rect{0, 0, s, s}));
        const auto background = imageAt(*made, 0), icon = imageAt(*made, 1);
        EXPECT_EQ(background->frame(), (ui::Rect{0, 0, s, s}));
        EXPECT_EQ(background->contentMode(), ui::ContentMode::ScaleToFill);
        // Five points off both sides take 10 from the width and the height, so a 40 point tile has
        // a 30 x 30 icon.
        EXPECT_EQ(icon->frame(), (ui::Rect{5, 5, s - 10, s - 10}));
        EXPECT_EQ(icon->contentMode(), ui::ContentMode::ScaleAspectFit);
        EXPECT_EQ(icon->backgroundColor(), ui::Color::clear());
    }
}

TEST_F(GameTileTest, PropertiesAsMade)
{
    EXPECT_EQ(tile->idx(), 3);
    EXPECT_EQ(tile->imgName(), "things");
    EXPECT_EQ(tile->imgIdx(), 1);
    EXPECT_FALSE(tile->toMatch());
    EXPECT_FALSE(tile->isShowingClue());
    tile->setToMatch(true);
    tile->setImgName("sports");
    EXPECT_TRUE(tile->toMatch());
    EXPECT_EQ(tile->imgName(), "sports");
}

// One pulse lasts a second: half a second growing, half a second shrinking, with the sound at the
// start of the growing half. The steps add up to 3.0 s, so the fourth sound falls on the very last
// instant.
TEST_F(GameTileTest, CluePulseGrowsFirstAndSoundsOncePerSecond)
{
    const double start = now();
    tile->showClue();
    EXPECT_TRUE(tile->isShowingClue());
    EXPECT_EQ(hintSounds(), (std::vector<double>{start}));
    EXPECT_EQ(tile->transform(), kGrown);
    runFor(0.25);
    EXPECT_GT(tile->presentationTransform().a, 1.0f);
    EXPECT_LT(tile->presentationTransform().a, 1.7f);
    runFor(0.25);
    EXPECT_EQ(tile->transform(), Transform::identity()); // shrinking now
    EXPECT_EQ(hintSounds().size(), 1u);
    runFor(0.5);
    EXPECT_EQ(tile->transform(), kGrown);
    runFor(2.0);
    EXPECT_EQ(hintSounds(), (std::vector<double>{start, start + 1, start + 2, start + 3}));
}

// A restart at 0.3 s would shift the later sounds to start + 1.3 and so on; the unchanged whole
// seconds show that the running pulse was left alone.
TEST_F(GameTileTest, ShowClueTwiceStartsOnePulse)
{
    const double start = now();
    tile->showClue();
    tile->showClue();
    runFor(0.3);
    tile->showClue();
    runFor(2.0);
    EXPECT_EQ(hintSounds(), (std::vector<double>{start, start + 1, start + 2}));
}

// Stopping does not animate the way back: the presentation value is at its own size in the same
// instant.
TEST_F(GameTileTest, StopInTheGrowingHalfGoesBackAtOnceAndSilencesThePulse)
{
    tile->showClue();
    runFor(0.2);
    tile->stopShowingClue();
    EXPECT_FALSE(tile->isShowingClue());
    EXPECT_EQ(tile->transform(), Transform::identity());
    EXPECT_EQ(tile->presentationTransform(), Transform::identity());
    runFor(5);
    EXPECT_EQ(hintSounds().size(), 1u);
    EXPECT_EQ(tile->transform(), Transform::identity());
    EXPECT_FALSE(ui::hasRunningAnimations());
}

TEST_F(GameTileTest, StopInTheShrinkingHalfAlsoEndsThePulse)
{
    tile->showClue();
    // 0.7 s lies in the shrinking half, before the next sound is due at 1 s.
    runFor(0.7);
    tile->stopShowingClue();
    runFor(5);
    EXPECT_EQ(hintSounds().size(), 1u);
    EXPECT_EQ(tile->presentationTransform(), Transform::identity());
}

TEST_F(GameTileTest, StopAndStartAgainInOneTurnRunsOnePulseOnly)
{
    const double start = now();
    tile->showClue();
    runFor(0.2);
    tile->stopShowingClue();
    tile->showClue(); // the stopped half's did-stop comes after this and must not join in
    runFor(2.05);
    EXPECT_EQ(hintSounds(), (std::vector<double>{start, start + 0.2, start + 1.2, start + 2.2}));
}

TEST_F(GameTileTest, DisappearStopsThePulseThenFadesAndShrinks)
{
    auto board = ui::View::make(ui::Rect{0, 0, 320, 320});
    board->addSubview(tile);
    tile->showClue();
    runFor(0.3);
    tile->showDisappear();
    EXPECT_FALSE(tile->isShowingClue());
    EXPECT_EQ(tile->alpha(), 0);
    EXPECT_EQ(tile->transform(), Transform::makeScale(0.3f, 0.3f));
    // Ending the pulse puts the tile back to its own size at once. Without that the fade would
    // start from a half-grown tile.
    EXPECT_EQ(tile->presentationTransform(), Transform::identity()); // the fade starts from its own size
    runFor(0.5);
    EXPECT_GT(tile->presentationAlpha(), 0);
    runFor(3);
    EXPECT_EQ(tile->presentationAlpha(), 0);
    EXPECT_EQ(tile->presentationTransform(), Transform::makeScale(0.3f, 0.3f));
    EXPECT_EQ(hintSounds().size(), 1u);
    // The faded tile stays in its board; taking it out is left to the caller.
    EXPECT_EQ(tile->superview(), board);
}

TEST_F(GameTileTest, WithoutAHintSoundThePulseRunsSilently)
{
    tile = GameTile::create(3, "things", 1, 40); // as the preview makes its copies
    tile->showClue();
    runFor(1.2);
    // 1.2 s is in the growing half of the second pulse, so the cycle has repeated without a
    // callback.
    EXPECT_EQ(tile->transform(), kGrown);
    EXPECT_TRUE(hintSounds().empty());
}

TEST_F(GameTileTest, AShellGoneBeforeTheTileLeavesThePulseSilent)
{
    tile->showClue();
    // From here on hintSounds() must not be called, because it reads through the shell. The tile's
    // callback finds its weak pointer empty and does nothing.
    shell.reset(); // the tile holds its sound weakly, as the game screen gives it
    runFor(2.2);
    EXPECT_EQ(tile->transform(), kGrown);
}

TEST_F(GameTileTest, ATileDroppedWhilePulsingGoesQuiet)
{
    std::weak_ptr<GameTile> weak = tile;
    tile->showClue();
    runFor(0.2);
    tile.reset();
    EXPECT_TRUE(weak.expired()); // the pulse does not keep it alive
    runFor(3);
    EXPECT_EQ(hintSounds().size(), 1u);
}

TEST_F(GameTileTest, DriverSeesTheIconAndTheClue)
{
    tile->setToMatch(true);
    tile->showClue();
    nlohmann::json out;
    tile->describeForDriver(out);
    EXPECT_EQ(out["class"], "GameTile");
    EXPECT_EQ(out["idx"], 3);
    EXPECT_EQ(out["imgName"], "things");
    EXPECT_EQ(out["imgIdx"], 1);
    EXPECT_EQ(out["toMatch"], true);
    EXPECT_EQ(out["showingClue"], true);
}

} // namespace
