// Prints how fast the SDL backend draws and how little an idle screen costs. Figures only:
// nothing here passes or fails.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "BoardScene.h"
#include "GameStartTexts.h"
#include "app/CommandLine.h"
#include "app/TavrelAppDelegate.h"
#include "app/Launcher.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/ImageStore.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DamageRegion.h"
#include "platform/ui/Window.h"

namespace {

using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Frames drawn per second over about `seconds` of drawing the same window.
double framesPerSecond(sdl::SoftwareCanvas& canvas, const ui::Window& window, float scale, double seconds)
{
    for (int i = 0; i < 10; ++i) canvas.draw(window, scale, 0); // caches filled
    const auto start = Steady::now();
    long frames = 0;
    while (secondsSince(start) < seconds) {
        for (int i = 0; i < 20; ++i) canvas.draw(window, scale, 0);
        frames += 20;
    }
    return static_cast<double>(frames) / secondsSince(start);
}

// Frames per second over about `seconds` in which only the clue tile changes: it pulses
// between two sizes, and each frame redraws just the rectangles the window marked, as the
// windowed loop does.
double partialFramesPerSecond(sdl::SoftwareCanvas& canvas, const bench::BoardScene& scene, float scale, double seconds)
{
    sdl::ViewPainter viewPainter(*canvas.painter());
    const ui::Transform toPixels = ui::Transform::makeScale(scale, scale);
    long frames = 0;
    auto frame = [&] {
        const float size = frames % 2 ? 1.0f : 1.08f;
        scene.clueTile->setTransform(ui::Transform::makeScale(size, size));
        const ui::DamageRegion damage = scene.window->takeDamage();
        for (const ui::Rect& rect : damage.rects())
            viewPainter.paint(*scene.window, toPixels, 0, sdl::outputPixels(rect, toPixels, canvas.width(), canvas.height()));
        SDL_RenderFlush(canvas.painter()->renderer());
        ++frames;
    };
    canvas.draw(*scene.window, scale, 0);
    scene.window->takeDamage();
    for (int i = 0; i < 10; ++i) frame(); // caches filled
    frames = 0;
    const auto start = Steady::now();
    while (secondsSince(start) < seconds)
        for (int i = 0; i < 50; ++i) frame();
    return static_cast<double>(frames) / secondsSince(start);
}

// CPU seconds the windowed loop spends over `seconds` with the menu standing still, measured
// from a second after launch. Answers a negative value when no window opens.
double idleCpu(double seconds, std::string& driver)
{
    sdl::SdlBackend backend;
    if (auto problem = backend.openWindow("TAVRO Lite benchmark", 1)) {
        std::fprintf(stderr, "tavro_bench: %s\n", problem->c_str());
        return -1;
    }
    driver = backend.videoDriver();
    double cpuAtStart = 0, cpuAtEnd = 0;
    auto& loop = fnd::RunLoop::main();
    loop.performAfter(1.0, nullptr, [&] { cpuAtStart = cpuSeconds(); });
    loop.performAfter(1.0 + seconds, nullptr, [&] {
        cpuAtEnd = cpuSeconds();
        backend.requestQuit();
    });
    backend.run(std::make_shared<app::TavrelAppDelegate>(), {});
    return cpuAtEnd - cpuAtStart;
}

double mebibytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Pixels the pictures hold once the window is drawn at `scale` on a fresh canvas: decoded
// pixels still kept, textures and surfaces kept for direct blits.
void printPictureMemory(const char* what, const ui::Window& window, float scale)
{
    sdl::ImageStore::shared().clear();
    const ui::Size size = window.bounds().size;
    sdl::SoftwareCanvas canvas(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    canvas.draw(window, scale, 0);
    const auto& images = canvas.painter()->images();
    const std::size_t decoded = sdl::ImageStore::shared().decodedBytes();
    std::printf("  pictures held, %s at scale %g: %.1f MiB decoded + %.1f MiB textures + %.1f MiB blit surfaces = %.1f MiB\n",
                what, static_cast<double>(scale), mebibytes(decoded), mebibytes(images.textureBytes()),
                mebibytes(images.surfaceBytes()), mebibytes(decoded + images.textureBytes() + images.surfaceBytes()));
}

// The time to decode the tablet's background as drawn at `scale`, its file cold in the store.
void printBackgroundDecode(float scale)
{
    const auto image = media::Image::named("background-iPad.png");
    if (!image) return;
    const std::string file = image->fileFor(scale).path.string();
    sdl::ImageStore::shared().clear();
    const auto start = Steady::now();
    const auto decoded = sdl::ImageStore::shared().decode(file);
    const double ms = secondsSince(start) * 1000;
    if (decoded.surface)
        std::printf("  decoding background-iPad.png for scale %g (%d x %d pixels): %.1f ms\n", static_cast<double>(scale),
                    decoded.surface->w, decoded.surface->h, ms);
    sdl::ImageStore::shared().clear();
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = Steady::now();
    const bool picturesOnly = argc > 1 && std::string(argv[1]) == "pictures";
    const double idleSeconds = argc > 1 && !picturesOnly ? std::atof(argv[1]) : 10.0;
    char folder[] = "/tmp/tavro-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("tavro_bench: temporary folder");
        return 1;
    }
    app::preparePlatform(app::parseCommandLine({"--device", "tablet", "--data-dir", folder}));

    constexpr int kBoard = 15;
    const bench::BoardScene board = bench::makeBoardScene(kBoard);
    const auto& scene = board.window;
    sdl::SoftwareCanvas canvas(768, 1024);
    if (!canvas.isReady()) {
        std::fprintf(stderr, "tavro_bench: %s\n", canvas.error().c_str());
        return 1;
    }
    canvas.draw(*scene, 1, 0);
    const double firstFrame = secondsSince(start);
    if (const char* out = std::getenv("TAVRO_BENCH_PICTURE")) canvas.savePNG(out);

    std::printf("TAVRO Lite drawing and idle benchmark (SDL software renderer)\n");
    std::printf("  scene: tablet screen 768 x 1024 points, %d x %d board = %d tiles with icons (%d image views), 4 labels\n",
                kBoard, kBoard, kBoard * kBoard, 2 * kBoard * kBoard + 1);
    std::printf("  start to first frame (cold: fonts, picture decoding, resampling): %.1f ms\n", firstFrame * 1000);
    std::printf("  frames per second at scale 1 (768 x 1024 pixels):  %.0f\n", framesPerSecond(canvas, *scene, 1, 3.0));
    {
        sdl::SoftwareCanvas large(1536, 2048);
        large.draw(*scene, 2, 0);
        std::printf("  frames per second at scale 2 (1536 x 2048 pixels): %.0f\n", framesPerSecond(large, *scene, 2, 3.0));
        std::printf("  frames per second at scale 2 when only the clue tile changes (it pulses): %.0f\n",
                    partialFramesPerSecond(large, board, 2, 3.0));
    }
    for (const float textScale : {1.0f, 2.0f}) {
        const bench::TextFigures texts = bench::textsAfterGameStart(textScale);
        if (!texts.ok) {
            std::printf("  text textures after a game start at scale %.0f: the game did not start\n", textScale);
            continue;
        }
        std::printf("  text textures after a game start at scale %.0f (%ld frames drawn): %zu, %.1f MiB; fonts opened %zu times, %zu open\n",
                    textScale, texts.frames, texts.textures, static_cast<double>(texts.bytes) / (1 << 20), texts.fontOpens,
                    texts.fontsOpen);
    }
    std::fflush(stdout);
    if (picturesOnly) {
        // The memory the pictures hold instead of the idle loop: the game scene above and the
        // menu as the application shows it at launch.
        for (float scale : {1.0f, 2.0f}) printPictureMemory("tablet game", *scene, scale);
        headless::HeadlessBackend headless(0);
        headless.launch(std::make_shared<app::TavrelAppDelegate>());
        headless.runFor(1);
        if (const auto window = ui::Application::shared().keyWindow())
            for (float scale : {1.0f, 2.0f}) printPictureMemory("tablet menu", *window, scale);
        for (float scale : {1.0f, 2.0f}) printBackgroundDecode(scale);
        std::fflush(stdout);
        std::_Exit(0); // the headless application is left as it is
    }

    // The windowed loop itself, with the main menu standing still; without a display, on SDL's
    // dummy video driver.
    if (sdl::SdlBackend::missingDisplay()) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string driver;
    const double cpu = idleCpu(idleSeconds, driver);
    if (cpu >= 0)
        std::printf("  idle menu loop, %.0f s with the %s video driver: %.3f s of CPU (%.3f %%)\n", idleSeconds, driver.c_str(), cpu,
                    100.0 * cpu / idleSeconds);
    // The application's objects go while the run loop they use is still there.
    ui::AlertView::removeAllAlerts();
    ui::Application::shared().reset();
    fnd::RunLoop::main().reset();
    std::filesystem::remove_all(folder);
    return 0;
}
