// Prints how fast the SDL backend draws and how little an idle screen costs. Figures only:
// nothing here passes or fails.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BoardScene.h"
#include "app/CommandLine.h"
#include "app/TavrelAppDelegate.h"
#include "app/Launcher.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SoftwareCanvas.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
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

} // namespace

int main(int argc, char** argv)
{
    const auto start = Steady::now();
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    char folder[] = "/tmp/tavro-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("tavro_bench: temporary folder");
        return 1;
    }
    app::preparePlatform(app::parseCommandLine({"--device", "tablet", "--data-dir", folder}));

    constexpr int kBoard = 15;
    auto scene = bench::makeBoardScene(kBoard);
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
    }
    std::fflush(stdout);

    // The windowed loop itself, with the main menu standing still; without a display, on SDL's
    // dummy video driver.
    if (sdl::SdlBackend::missingDisplay()) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string driver;
    const double cpu = idleCpu(idleSeconds, driver);
    if (cpu >= 0)
        std::printf("  idle menu loop, %.0f s with the %s video driver: %.3f s of CPU (%.3f %%)\n", idleSeconds, driver.c_str(), cpu,
                    100.0 * cpu / idleSeconds);
    std::filesystem::remove_all(folder);
    return 0;
}
