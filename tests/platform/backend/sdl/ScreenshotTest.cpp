/*
 * Draws whole windows through the screenshot renderer into PNG files and judges them by reading
 * their pixels back. The fixture's base class supplies the window, and the renderer writes the
 * picture into a temporary directory. The test then loads the file and counts coloured pixels in
 * chosen rectangles. Layout is given in points but checked in pixels at scale 2, so expected
 * positions are twice the layout's numbers. A failed write comes back as a message and is checked
 * separately.
 */
#include <gtest/gtest.h>

#include <set>

#include <SDL.h>
#include <SDL_image.h>

#include "DrawingTestSupport.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenshotRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FixtureController.h"
#include "tests/support/TempDir.h"

namespace {

using sdltest::Rgba;
using testsupport::FixtureController;

// A PNG read back as 0xAARRGGBB pixels.
class Picture {
public:
    // A file that cannot be loaded leaves surface_ null, so loaded() must be checked before the
    // size or a pixel is asked for. Converting to ARGB8888 lets at() read 32-bit values whatever
    // layout the PNG was loaded in.
    explicit Picture(const std::filesystem::path& file)
    {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgba at(int x, int y) const
    {
        // The pitch is in bytes, so the row's offset is added to a byte pointer before the cast to
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
        return sdltest::rgba(row[x]);
    }
    // Pixels within [x0, x1) x [y0, y1) for which `test` holds.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool whiteText(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class ScreenshotTest : public sdltest::DrawingTest {};

TEST_F(ScreenshotTest, FixtureLayoutShowsItsLabelTextWhereItWasPlaced)
{
    auto w = window();
    auto controller = std::make_shared<FixtureController>();
    w->setRootViewController(controller);
    testsupport::TempDir dir;
    const auto file = dir.path() / "fixture.png";
    sdl::installScreenshotRenderer(2);
    // The renderer returns a problem, if there is one, so a false result means the file was
    // written.
    ASSERT_FALSE(ui::screenshotRenderer()(*w, file));
    ui::setScreenshotRenderer(nullptr);

    Picture shot(file);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 960);
    std::set<std::uint32_t> colours;
    // Every third pixel in both directions is enough to tell a drawn screen from a blank one.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) {
            const Rgba p = shot.at(x, y);
            colours.insert(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
        }
    EXPECT_GT(colours.size(), 20u) << "the picture is blank";
    EXPECT_EQ(shot.at(5, 190).b, 0x30) << "the root view's background #102030";

    // The title label: frame (10, 50, 300, 30) points, white text with a blue shadow, centred.
    const int x0 = 20, y0 = 100, x1 = 620, y1 = 160;
    // At scale 2 the frame (10, 50, 300, 30) covers x from 20 to 620 and y from 100 to 160.
    EXPECT_GT(shot.count(x0, y0, x1, y1, whiteText), 300);
    EXPECT_GT(shot.count(x0, y0, x1, y1, [](const Rgba& p) { return p.b > 200 && p.r < 80 && p.g < 80; }), 30) << "shadow";
    EXPECT_EQ(shot.count(0, 84, 640, y0, whiteText), 0) << "above the label";
    EXPECT_EQ(shot.count(0, y1, 640, 196, whiteText), 0) << "below the label";
    EXPECT_EQ(shot.count(0, y0, x0, y1, whiteText), 0) << "left of the label";
    EXPECT_EQ(shot.count(x1, y0, 640, y1, whiteText), 0) << "right of the label";
    // The bounds start crossed over, so the first white pixel sets both. Without one the midpoint
    // would still be (620 + 20) / 2 = 320, so the count of white pixels above is what shows there
    // is text.
    int left = x1, right = x0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (whiteText(shot.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR((left + right) / 2.0, 320, 6) << "centred in the label";
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReportedNotFatal)
{
    auto w = window();
    const auto problem = sdl::writeScreenshot(*w, "/nonexistent-folder/shot.png", 1);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("/nonexistent-folder/shot.png"), std::string::npos) << *problem;
}

} // namespace
