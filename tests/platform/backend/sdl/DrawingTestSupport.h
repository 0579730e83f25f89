/*
 * Gives drawing tests a clean, headless start, plus a window to fill and a rendered canvas to
 * inspect. Setup resets the main bundle, points it at the fixtures and clears the image cache;
 * teardown clears them again, and the alerts too, because they are shared by the whole process and
 * would leak into the next test. A test builds its views under window() and then calls draw(),
 * which renders at the manual clock's current time, so an animation's progress depends on how far
 * the test has moved that clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"

namespace sdltest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Splits a packed 0xAARRGGBB pixel: 0x80FF0000 gives r 255, g 0, b 0 and a 128.
inline Rgba rgba(std::uint32_t argb)
{
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF),
            static_cast<int>(argb >> 24)};
}

// Views drawn by the software canvas on a manual clock, with the test fixtures as resources.
class DrawingTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        // Without a display or a sound card (CTest sets these too).
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The last argument, 0, keeps a value that is already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(std::filesystem::path(TAVRO_SOURCE_DIR) / "tests" / "fixtures");
        media::Image::clearCache();
    }
    void TearDown() override
    {
        ui::AlertView::removeAllAlerts();
        fnd::Bundle::main().reset();
        media::Image::clearCache();
        ManualLoopTest::TearDown();
    }

    std::shared_ptr<ui::Window> window(float width = 320, float height = 480, ui::Color background = ui::Color::black())
    {
        auto w = ui::View::make<ui::Window>(ui::Rect(0, 0, width, height));
        w->setBackgroundColor(background);
        w->makeKeyAndVisible();
        return w;
    }

    // The window drawn now at the scale.
    std::unique_ptr<sdl::SoftwareCanvas> draw(const ui::Window& w, float scale = 1)
    {
        // The canvas is sized in pixels and the cast drops a fraction: 320 by 480 at scale 2 gives
        // 640 by 960.
        auto canvas = std::make_unique<sdl::SoftwareCanvas>(static_cast<int>(w.bounds().size.width * scale),
                                                            static_cast<int>(w.bounds().size.height * scale));
        EXPECT_TRUE(canvas->isReady()) << canvas->error();
        canvas->draw(w, scale, now());
        return canvas;
    }
};

} // namespace sdltest
