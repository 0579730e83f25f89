/*
 * Checks the resampling of pictures and the caches of picture textures, text textures and open
 * fonts. The caches are driven directly: a test asks for entries, starts frames with beginFrame to
 * age them, and compares texture pointers and counters to see what was reused, made or dropped.
 * Budgets are chosen so small that a few entries fill them. The fixture gives each test a software
 * renderer and collects log lines. The image store and the font library are shared by the whole
 * process, so their state can outlast a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/ImageTextures.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/Resample.h"
#include "platform/backend/sdl/TextTextures.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempDir.h"

namespace {

// The caller owns the surface and must free it. The fill value is the pixel value itself, as the
// format is ARGB8888.
SDL_Surface* picture(int width, int height, std::uint32_t argb)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, argb);
    return surface;
}

std::uint32_t pixel(SDL_Surface* surface, int x, int y)
{
    // The pitch is in bytes and may include padding, so the row is found through a byte pointer
    // before x counts in whole pixels.
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

TEST(ResampleTest, ShrinkingAveragesWithoutDarkFringes)
{
    // One opaque red pixel among three transparent black ones: a quarter-covered red, not a
    // dark red.
    SDL_Surface* source = picture(2, 2, 0x00000000);
    reinterpret_cast<std::uint32_t*>(source->pixels)[0] = 0xFFFF0000;
    SDL_Surface* small = sdl::resampleSurface(source, 1, 1);
    ASSERT_NE(small, nullptr);
    // Alpha is a quarter of 255, rounded to 0x40, while red stays 0xFF because colours are
    // weighted by their alpha. A plain average of each channel would make red 0x40 too.
    EXPECT_EQ(pixel(small, 0, 0), 0x40FF0000u);
    SDL_FreeSurface(small);

    // Halving a picture of two halves keeps each half's colour.
    SDL_Surface* halves = picture(8, 4, 0xFF0000FF);
    SDL_Rect right{4, 0, 4, 4};
    SDL_FillRect(halves, &right, 0xFF00FF00);
    SDL_Surface* half = sdl::resampleSurface(halves, 4, 2);
    EXPECT_EQ(pixel(half, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(half, 3, 1), 0xFF00FF00u);
    SDL_FreeSurface(half);

    // A size of zero gives no surface, so there is nothing to free.
    EXPECT_EQ(sdl::resampleSurface(source, 0, 4), nullptr);
    SDL_FreeSurface(source);
    SDL_FreeSurface(halves);
}

TEST(ResampleTest, GrowingInterpolatesBetweenNeighbours)
{
    SDL_Surface* source = picture(2, 1, 0xFF000000);
    reinterpret_cast<std::uint32_t*>(source->pixels)[1] = 0xFFFFFFFF;
    SDL_Surface* wide = sdl::resampleSurface(source, 8, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(pixel(wide, 0, 0), 0xFF000000u) << "the ends keep their colours";
    EXPECT_EQ(pixel(wide, 7, 0), 0xFFFFFFFFu);
    // A linear blend at pixel centres puts this pixel at (4 + 0.5) * 2 / 8 - 0.5 = 0.625 of the
    // way from black to white, about 0x9F. The wide bounds leave the exact filter open but rule
    // out a hard step.
    const std::uint32_t middle = pixel(wide, 4, 0) & 0xFF;
    EXPECT_GT(middle, 0x60u);
    EXPECT_LT(middle, 0xC0u);
    SDL_FreeSurface(wide);
    SDL_FreeSurface(source);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = picture(64, 64, 0xFF000000);
        // The renderer draws into the surface but does not own it, so TearDown destroys the
        // renderer first and then frees the surface.
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it must be taken out before the fixture
        // goes.
        fnd::setLogSink({});
        // The store is shared by all tests, so pictures loaded by one must not be left for the
        // next.
        sdl::ImageStore::shared().clear();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    std::string savedPicture(const char* name, int w, int h)
    {
        // Fully opaque, which the tests rely on when they look at the opaque flag or compare exact
        // pixels.
        SDL_Surface* surface = picture(w, h, 0xFF336699);
        const auto file = (dir.path() / name).string();
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        return file;
    }

    testsupport::TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<std::string> logged;
};

TEST_F(TextureCacheTest, PicturesAreResampledOncePerSizeWithinABudget)
{
    const auto file = savedPicture("tile.png", 16, 16);
    // The budget is 100 pixels of resampled copies. The 8 x 8 copy takes 64 and the 7 x 7 one 49,
    // together 113, so they cannot both stay. A 20 x 20 copy needs 400 and can never fit. The
    // native texture does not count.
    sdl::ImageTextures textures(renderer, false, 100);
    const auto native = textures.native(file);
    ASSERT_NE(native.texture, nullptr);
    EXPECT_TRUE(native.opaque);
    EXPECT_EQ(textures.sized(file, 16, 16).texture, native.texture) << "its own size needs no copy";
    EXPECT_EQ(textures.resampledPixels(), 0u);

    const auto eight = textures.sized(file, 8, 8);
    EXPECT_EQ(eight.width, 8);
    EXPECT_EQ(textures.sized(file, 8, 8).texture, eight.texture) << "made once";
    EXPECT_EQ(textures.resampledPixels(), 64u);
    // Starts a new frame, so the 8 x 8 copy belongs to the one before when the 7 x 7 copy needs
    // its room.
    textures.beginFrame();
    const auto seven = textures.sized(file, 7, 7);
    EXPECT_EQ(textures.resampledPixels(), 49u) << "the least recently used copy made room";
    EXPECT_NE(seven.texture, nullptr);
    EXPECT_EQ(textures.sized(file, 20, 20).texture, native.texture) << "over the budget: drawn scaled instead";
    EXPECT_EQ(textures.copyCount(), 2u) << "the file's own size and the one resampled copy";
}

TEST_F(TextureCacheTest, APictureTooLargeToResampleIsDrawnScaledAtItsPlace)
{
    const auto file = savedPicture("small.png", 16, 16);
    SDL_Surface* canvas = picture(64, 64, 0xFF000000);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(canvas);
    {
        // The painter lives in a block of its own so that it, and the textures it holds, go before
        // the renderer they were made with.
        sdl::Painter painter(software, canvas, 100); // no room for a 48 x 48 copy
        painter.beginFrame(ui::Color::black());
        painter.drawImage(file, {8, 8, 48, 48}, ui::Transform::identity(), ui::Color::white(), true);
        painter.endFrame();
        // SDL may queue drawing commands. Flushing carries them out before the surface's pixels
        // are read directly.
        SDL_RenderFlush(software);
    }
    // The place runs from 8 to 56. Drawn at its own size the picture would end at 24, so this
    // pixel shows that it was stretched.
    EXPECT_EQ(pixel(canvas, 50, 50), 0xFF336699u) << "stretched over the whole place";
    EXPECT_EQ(pixel(canvas, 60, 60), 0xFF000000u) << "and no further";
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(canvas);
}

TEST_F(TextureCacheTest, APictureThatCannotBeDecodedIsLoggedOnceAndNotDrawn)
{
    const auto broken = dir.write("broken.png", "not a picture").string();
    sdl::ImageTextures textures(renderer);
    EXPECT_EQ(textures.native(broken).texture, nullptr);
    EXPECT_EQ(textures.sized(broken, 10, 10).texture, nullptr);
    // A second cache asks for the same file, so the single log line shows that the failure is
    // remembered outside any one ImageTextures.
    sdl::ImageTextures again(renderer);
    EXPECT_EQ(again.native(broken).texture, nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken.png"), std::string::npos);
}

sdl::TextStyle textStyle(int pixelSize)
{
    sdl::TextStyle style;
    style.pixelSize = pixelSize;
    style.maxWidth = 400;
    return style;
}

TEST_F(TextureCacheTest, TextsAreKeptByTextAndStyleWithinAByteBudget)
{
    const sdl::TextStyle small = textStyle(12), large = textStyle(24);
    // Measures the textures first, since their sizes depend on the font found on the machine. The
    // budget below is built from its byte count.
    sdl::TextTextures probe(renderer);
    const auto score = probe.text("Score", large);
    if (!score.texture) GTEST_SKIP() << "no sans-serif font on this machine";
    const auto time = probe.text("Time", small);
    // Four bytes for each pixel.
    EXPECT_EQ(probe.bytes(), std::size_t{4} * (score.width * score.height + time.width * time.height));

    // Room for the large "Score" and the small "Time", not for a third text as well.
    sdl::TextTextures texts(renderer, false, probe.bytes() + 4);
    const auto a = texts.text("Score", small);
    EXPECT_EQ(texts.text("Score", small).texture, a.texture);
    const auto b = texts.text("Score", large);
    EXPECT_NE(b.texture, a.texture);
    EXPECT_GT(b.height, a.height) << "set at the larger pixel size";
    // An empty text gives no texture and is not counted as rendered.
    EXPECT_EQ(texts.text("", small).texture, nullptr);
    EXPECT_EQ(texts.rendered(), 2u);
    // Two new frames take both texts out of the last two, whose texts are kept whatever the
    // budget. The large "Score" is then used again, which leaves the small one as the oldest when
    // "Time" needs room.
    texts.beginFrame();
    texts.beginFrame();
    texts.text("Score", large);
    texts.text("Time", small);
    EXPECT_EQ(texts.size(), 2u) << "the least recently used went";
    EXPECT_LE(texts.bytes(), texts.byteBudget());
    texts.beginFrame();
    sdl::TextStyle red = small;
    red.color = 0xFFFF0000;
    // Both are asked for in the same frame, so both textures are alive when their addresses are
    // compared.
    EXPECT_NE(texts.text("Time", red).texture, texts.text("Time", small).texture) << "the colour is part of the texture";
}

TEST_F(TextureCacheTest, ManyDistinctTextsStayWithinTheByteBudget)
{
    constexpr std::size_t kBudget = 1 << 20;
    sdl::TextTextures texts(renderer, true, kBudget); // with kept surfaces, counted too
    std::size_t largest = 0;
    for (int i = 0; i < 400; ++i) {
        // A new frame for every three texts means that the last two frames hold at most six, and
        // all older texts may be dropped for the budget.
        if (i % 3 == 0) texts.beginFrame();
        // Every number is different, so no text is found in the cache and each of the 400 must be
        // rendered.
        const auto image = texts.text("Score " + std::to_string(i * 7919), textStyle(20 + i % 9));
        if (!image.texture) GTEST_SKIP() << "no sans-serif font on this machine";
        ASSERT_NE(image.surface, nullptr);
        largest = std::max(largest, texts.bytes());
    }
    EXPECT_EQ(texts.rendered(), 400u);
    EXPECT_LE(largest, kBudget);
    EXPECT_GT(texts.bytes(), kBudget / 2) << "the budget is used, not emptied";
    EXPECT_LT(texts.size(), 400u);
}

TEST_F(TextureCacheTest, TextsOfTheLastTwoFramesOutliveATooSmallBudget)
{
    // No texture fits into one byte, so whatever stays does so only because of the frame it was
    // last used in.
    sdl::TextTextures texts(renderer, false, 1);
    texts.beginFrame();
    const auto text = texts.text("Ready?", textStyle(40));
    if (!text.texture) GTEST_SKIP() << "no sans-serif font on this machine";
    // The same text in another colour is an entry of its own, as a label's shadow is.
    const auto shadow = texts.text("Ready?", [] {
        auto style = textStyle(40);
        style.color = 0xB3000000;
        return style;
    }());
    EXPECT_EQ(texts.size(), 2u) << "both drawn in this frame";
    EXPECT_EQ(texts.text("Ready?", textStyle(40)).texture, text.texture);
    EXPECT_NE(shadow.texture, text.texture);
    texts.beginFrame();
    texts.text("Go!", textStyle(40));
    EXPECT_EQ(texts.size(), 3u) << "the last frame's are kept too";
    EXPECT_EQ(texts.text("Ready?", textStyle(40)).texture, text.texture);
    // After two new frames nothing used so far is in the last two, so all three texts may go once
    // "Set" is made.
    texts.beginFrame();
    texts.beginFrame();
    texts.text("Set", textStyle(40));
    EXPECT_EQ(texts.size(), 1u) << "older ones went to make room";
}

TEST_F(TextureCacheTest, TextsNotDrawnInTheFirstFrameOfANewScreenGo)
{
    sdl::TextTextures texts(renderer);
    // One whole drawing pass in the order the cache expects: begin, name the screen, ask for the
    // texts, end. Changing the screen number makes the next pass the first of a new screen.
    auto frame = [&](std::size_t screen, std::initializer_list<const char*> shown) {
        texts.beginFrame();
        texts.showScreen(screen);
        for (const char* text : shown) texts.text(text, textStyle(16));
        texts.endFrame();
    };
    frame(1, {"Play", "Scores"});
    if (texts.size() == 0) GTEST_SKIP() << "no sans-serif font on this machine";
    frame(1, {"Play"});
    EXPECT_EQ(texts.size(), 2u) << "the same screen keeps what it does not draw in a frame";
    // The default budget has room for all three texts, so Scores goes because of the new screen
    // and not for want of space. Play is reused, and Back is the third one rendered.
    frame(2, {"Play", "Back"});
    EXPECT_EQ(texts.size(), 2u) << "Scores went with the old screen";
    EXPECT_EQ(texts.rendered(), 3u);
}

TEST_F(TextureCacheTest, FontsOpenOncePerFaceAndSizeAndTheLeastRecentlyUsedClose)
{
    auto& fonts = sdl::FontLibrary::shared();
    constexpr int kFirst = 300; // sizes no other drawing uses
    constexpr int kCount = static_cast<int>(sdl::FontLibrary::kMaxOpenFonts);
    // Other tests may have opened fonts in the shared library before, so only the difference from
    // here on is counted.
    const std::size_t opensBefore = fonts.opens();
    if (!fonts.font(false, kFirst)) GTEST_SKIP() << "no sans-serif font on this machine";
    // This size lies within the range of the loop below, so opening it here to measure it is
    // already one of the kCount opens.
    const int skip = fonts.lineSkip(false, kFirst + 1);
    EXPECT_GT(skip, 0);
    // Goes round exactly as many sizes as may be open. With one more, each would be closed just
    // before its next turn and every round would open them all again.
    for (int round = 0; round < 3; ++round)
        for (int size = kFirst; size < kFirst + kCount; ++size) ASSERT_NE(fonts.font(false, size), nullptr);
    EXPECT_EQ(fonts.opens() - opensBefore, static_cast<std::size_t>(kCount)) << "each size opened once";
    EXPECT_EQ(fonts.openCount(), sdl::FontLibrary::kMaxOpenFonts);

    fonts.font(false, kFirst); // used again: now the most recent
    fonts.font(true, kFirst);  // another face is another font: the least recent (kFirst + 1) closes
    EXPECT_LE(fonts.openCount(), sdl::FontLibrary::kMaxOpenFonts);
    const std::size_t opens = fonts.opens();
    fonts.font(false, kFirst);
    EXPECT_EQ(fonts.opens(), opens) << "the recently used size stayed open";
    EXPECT_EQ(fonts.lineSkip(false, kFirst + 1), skip);
    EXPECT_EQ(fonts.opens(), opens) << "a known line height needs no font";
    fonts.font(false, kFirst + 1);
    EXPECT_EQ(fonts.opens(), opens + 1) << "the closed size opens again";
}

} // namespace
