#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/Image.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint32_t kRed1x = 0xFFFF0000, kBlue2x = 0xFF0000FF;

std::uint32_t pixel(SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

// A picture "badge.png" of 10 x 10 points: its 1x file red, its 2x file blue, both with a
// transparent border so they are run-length encoded for direct blits.
class PictureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writePicture("badge.png", 10, kRed1x);
        writePicture("badge@2x.png", 20, kBlue2x);
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(dir.path());
        media::Image::clearCache();
        badge = media::Image::named("badge.png");
        ASSERT_NE(badge, nullptr);
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        badge.reset();
        media::Image::clearCache();
        fnd::Bundle::main().reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    void writePicture(const char* name, int side, std::uint32_t colour)
    {
        std::filesystem::create_directories(dir.path() / "images");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, 0);
        SDL_Rect inside{1, 1, side - 2, side - 2};
        SDL_FillRect(surface, &inside, colour);
        IMG_SavePNG(surface, (dir.path() / "images" / name).c_str());
        SDL_FreeSurface(surface);
    }
    // Draws the badge at `scale` pixels per point, its 10 points at (2, 2), for a few frames.
    void drawBadge(sdl::Painter& painter, float scale, const ui::Color& tint = ui::Color::white(), int frames = 3)
    {
        for (int i = 0; i < frames; ++i) {
            painter.beginFrame(ui::Color::black());
            painter.drawImage(*badge, {2, 2, 10, 10}, ui::Transform::makeScale(scale, scale), tint, true);
            painter.endFrame();
            SDL_RenderFlush(renderer);
        }
    }

    testsupport::TempDir dir;
    std::shared_ptr<media::Image> badge;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Drawn at one size, a picture holds its pixels once: one copy at that size, as a texture
// alone or (blitting directly) as a surface alone, and no decoded pixels.
TEST_F(PictureMemoryTest, APictureDrawnAtOneSizeHoldsOneCopyOfItsPixels)
{
    struct Case {
        bool directBlits;
        float scale;
        int side; // pixels of the copy drawn
    };
    const Case cases[] = {{true, 1, 10}, {true, 2, 20}, {true, 1.5f, 15}, {false, 1, 10}, {false, 2, 20}, {false, 1.5f, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directBlits ? "direct blits" : "textures") + " at scale " + std::to_string(c.scale));
        sdl::Painter painter(renderer, c.directBlits ? target : nullptr);
        drawBadge(painter, c.scale);
        const auto& images = painter.images();
        EXPECT_EQ(images.copyCount(), 1u);
        EXPECT_EQ(images.textureBytes() + images.surfaceBytes(), static_cast<std::size_t>(c.side * c.side * 4));
        EXPECT_EQ(c.directBlits ? images.textureBytes() : images.surfaceBytes(), 0u);
        EXPECT_EQ(sdl::ImageStore::shared().decodedBytes(), 0u) << "decoded pixels freed";
    }
}

// Scale 1 draws from the 1x file and decodes nothing else; above it the 2x file is drawn,
// resampled down at fractional scales.
TEST_F(PictureMemoryTest, EachScaleDecodesOnlyTheFileItDraws)
{
    struct Case {
        float scale;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{1, kRed1x}, Case{0.5f, kRed1x}, Case{1.3f, kBlue2x}, Case{2, kBlue2x}}) {
        SCOPED_TRACE(c.scale);
        sdl::Painter painter(renderer, target);
        const std::size_t decodedBefore = sdl::ImageStore::shared().decodeCount();
        drawBadge(painter, c.scale);
        EXPECT_EQ(sdl::ImageStore::shared().decodeCount(), decodedBefore + 1) << "one file, decoded once";
        const int middle = static_cast<int>(7 * c.scale);
        EXPECT_EQ(pixel(target, middle, middle), c.colour);
        EXPECT_TRUE(painter.images().holds(badge->fileFor(c.scale).path.native()));
        EXPECT_EQ(painter.images().copyCount(), 1u);
    }
}

// Blitting directly, a tinted draw needs a texture: made on request, and let go after a frame
// without such a draw, so the picture is back to one copy.
TEST_F(PictureMemoryTest, ATextureMadeForATintedDrawGoesWhenNoLongerDrawnSo)
{
    sdl::Painter painter(renderer, target);
    drawBadge(painter, 1, {1, 1, 1, 0.5f}, 2);
    EXPECT_EQ(painter.images().textureBytes(), 400u);
    EXPECT_EQ(painter.images().surfaceBytes(), 400u);
    drawBadge(painter, 1, ui::Color::white(), 2);
    EXPECT_EQ(painter.images().textureBytes(), 0u);
    EXPECT_EQ(painter.images().surfaceBytes(), 400u);
    EXPECT_EQ(pixel(target, 7, 7), kRed1x);
}

// A picture drawn moving (scaled by an animation) keeps to the copy it was drawn still with.
TEST_F(PictureMemoryTest, AMovingPictureMakesNoFurtherCopy)
{
    sdl::Painter painter(renderer, nullptr);
    drawBadge(painter, 1);
    painter.beginFrame(ui::Color::black());
    painter.drawImage(*badge, {2, 2, 10, 10}, ui::Transform::makeScale(1.4f, 1.4f), ui::Color::white(), false);
    painter.endFrame();
    EXPECT_EQ(painter.images().copyCount(), 1u);
    EXPECT_FALSE(painter.images().holds(badge->fileFor(2).path.native()));
}

} // namespace
