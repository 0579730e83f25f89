/*
 * Sets a window's icon from a file under SDL and checks both the result and what is logged. The
 * fixture opens a hidden window and collects log lines, so success can be told by silence and
 * failure by exactly one line naming the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/backend/sdl/WindowIcon.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempDir.h"

namespace {

class WindowIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        // This must come before SDL starts its video subsystem. The last argument, 0, keeps a
        // driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is removed before the fixture goes away.
        fnd::setLogSink({});
        // TearDown also runs after a failed SetUp, when there may be no window.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
    std::vector<std::string> logged;
};

TEST_F(WindowIconTest, TheGeneratedIconIsSetSilently)
{
    const auto icon = std::filesystem::path(TAVRO_GENERATED_RESOURCES) / "images" / (std::string(sdl::kWindowIconResource) + ".png");
    EXPECT_TRUE(sdl::setWindowIcon(window, icon));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(WindowIconTest, AMissingOrBrokenIconLogsOneLineAndLeavesTheWindow)
{
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::optional<std::filesystem::path> file;
        const char* named;
    };
    const Case cases[] = {
        {"not in the bundle", std::nullopt, "icon-64.png"},
        {"not a picture", dir.write("icon-64.png", "not a PNG"), "icon-64.png"},
        {"gone", dir.path() / "gone.png", "gone.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        EXPECT_FALSE(sdl::setWindowIcon(window, c.file));
        // A fatal check, because the next line indexes the first entry.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.named), std::string::npos) << logged[0];
        EXPECT_NE(SDL_GetWindowID(window), 0u) << "the window stays";
    }
}

} // namespace
