/*
 * Runs the application on the headless backend, taps its way from the menu into a game and draws
 * each simulated frame into one software canvas, then reads how many text textures and open fonts
 * that left. Simulated time advances only through the frame loop here, so the run does not wait
 * for the real clock. The shared alerts, application and run loop are reset at the end, after the
 * backend, driver and canvas are gone.
 */
#include "GameStartTexts.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/TavrelAppDelegate.h"
#include "platform/backend/headless/Driver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace bench {

namespace {
// Both the time the application advances and the distance between two drawn frames.
constexpr double kFrame = 1.0 / 60;

// The driver's tap on the middle of the view with the outlet, or none when it is not shown.
std::string tapOnOutlet(headless::Driver& driver, const std::string& outlet)
{
    // The tree is fetched afresh for each lookup because every tap can change the screen. The
    // first view with the outlet wins. A window frame of x 100, y 200, width 50, height 40 gives a
    // tap at 125, 220.
    const nlohmann::json tree = driver.execute("tree");
    for (const auto& view : tree.at("views")) {
        if (view.value("outlet", "") != outlet) continue;
        const auto& f = view.at("windowFrame");
        const double x = f[0].get<double>() + f[2].get<double>() / 2, y = f[1].get<double>() + f[3].get<double>() / 2;
        return "tap " + std::to_string(x) + " " + std::to_string(y);
    }
    return {};
}
} // namespace

TextFigures textsAfterGameStart(float scale)
{
    TextFigures figures;
    // The counter belongs to the shared library and goes on across runs, so only the difference
    // from here counts as this run's.
    const std::size_t opensBefore = sdl::FontLibrary::shared().opens();
    {
        // The inner scope ends the life of the backend, driver and canvas before the shared
        // objects are reset below. An early return leaves ok false.
        headless::HeadlessBackend backend(fnd::SystemClock().timeIntervalSinceReferenceDate());
        if (!backend.launch(std::make_shared<app::TavrelAppDelegate>())) return figures;
        headless::Driver driver(backend);
        const auto window = ui::Window::keyWindow();
        if (!window) return figures;
        const ui::Size size = window->bounds().size;
        sdl::SoftwareCanvas canvas(static_cast<int>(std::lround(size.width * scale)), static_cast<int>(std::lround(size.height * scale)));
        if (!canvas.isReady()) {
            std::fprintf(stderr, "tavro_bench: %s\n", canvas.error().c_str());
            return figures;
        }
        // Time moves on before each drawing, so the picture shows the state at the backend's new
        // time. Half a second comes to about 30 frames.
        auto drawFor = [&](double seconds) {
            for (double t = 0; t < seconds; t += kFrame) {
                backend.runFor(kFrame);
                canvas.draw(*window, scale, backend.now());
                ++figures.frames;
            }
        };
        drawFor(0.5);
        bool tapped = true;
        // The outlets come in the order the screens appear. A missing one makes the result not ok
        // for good, but the remaining steps still run and draw.
        for (const char* outlet : {"playLabel", "backBtn", "themeBtn1"}) {
            const std::string tap = tapOnOutlet(driver, outlet);
            tapped = tapped && !tap.empty();
            if (!tap.empty()) driver.execute(tap);
            drawFor(1.1);
        }
        drawFor(3.0); // the ready and go labels, then the clock runs
        // A reference into the canvas, so its figures must be copied before the scope ends.
        const sdl::TextTextures& texts = canvas.painter()->texts();
        figures.ok = tapped;
        figures.textures = texts.size();
        figures.bytes = texts.bytes();
        figures.fontsOpen = sdl::FontLibrary::shared().openCount();
        figures.fontOpens = sdl::FontLibrary::shared().opens() - opensBefore;
        backend.terminate();
    }
    ui::AlertView::removeAllAlerts();
    ui::Application::shared().reset();
    fnd::RunLoop::main().reset();
    return figures;
}

} // namespace bench
