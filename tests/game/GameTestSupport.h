#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameCollaborators.h"
#include "game/ShellServices.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace gametest {

// Stands for the menu controller and the application delegate's posting: a player record, a
// theme, the play-time values, and one log of what the game asked (sounds, saves, screen
// switches, posts), so tests can tell the order of a save and a post. The hint sound's times
// are kept apart.
class RecordingShell : public game::ThemeSource,
                       public game::SoundBoard,
                       public game::RecordKeeper,
                       public game::ScreenSwitching,
                       public game::AdControls,
                       public game::Posting {
public:
    const std::string& baseThemeImgName() const override { return themeWord; }
    std::int32_t numThemeIcons() const override { return themeIcons; }
    double themeMultiplier() const override { return themeFactor; }

    void playButtonSound() override { note("sound button"); }
    void playCorrectSound() override { note("sound correct"); }
    void playWrongSound() override { note("sound wrong"); }
    void playHintSound() override
    {
        hintSounds.push_back(fnd::clock().monotonic());
        note("sound hint");
    }
    void playTimesupSound() override
    {
        timesupSounds.push_back(fnd::clock().monotonic());
        note("sound timesup");
    }

    // The menu's rule, noting the record as it is saved.
    game::RecordUpdate recordFinishedGame(const game::GameResult& result) override
    {
        game::RecordUpdate update{best, best, 0};
        best = std::max(best, result.score);
        combo = std::max(combo, result.bestRun);
        matched += result.matches;
        played += 1;
        note("save " + std::to_string(best) + "|" + std::to_string(played) + "|" + std::to_string(matched) + "|" +
             std::to_string(combo));
        update.bestScore = best;
        update.gamesFinished = played;
        return update;
    }
    std::int32_t maxCombo() const { return combo; }

    std::int32_t loadTime() const override { return loaded; }
    std::int32_t playTimeInterval() const override { return interval; }
    void setPlayTimeInterval(std::int32_t seconds) override { interval = seconds; }
    std::string getPlayMoreUnlockText() const override { return "unlock text"; }
    void toggleView(std::int32_t screenId) override { note("toggleView " + std::to_string(screenId)); }
    void hideAd(bool hide) override { note(hide ? "hideAd YES" : "hideAd NO"); }
    bool showFullscreenAd() override
    {
        note("showFullscreenAd");
        return fullscreenAdPresents;
    }
    bool adShowing() const override { return adBusy; }
    void postToFacebook(const std::string& message) override { note("post " + message); }
    void postToFacebookIfNecessary() override { note("post if necessary"); }
    void getFullVersionApp() const override { events->push_back("full version"); }

    void note(std::string event) { events->push_back(std::move(event)); }
    std::size_t count(const std::string& event) const { return std::count(events->begin(), events->end(), event); }

    std::string themeWord = "things";
    std::int32_t themeIcons = 20;
    double themeFactor = 1.0;
    std::int32_t best = 0, combo = 0, matched = 0, played = 0;
    std::int32_t loaded = 0, interval = 900;
    bool fullscreenAdPresents = false; // what showFullscreenAd answers
    bool adBusy = false;               // what adShowing answers
    std::vector<double> hintSounds;
    std::vector<double> timesupSounds;
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// A manual clock and run loop, the test's own data folder and user defaults, a device profile
// (the tall phone unless a test installs another), a recording shell for the game to be given,
// and the log captured. The fixture names the resource folders in `addResources`.
class RecordingShellTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        // The user defaults of the test's own data folder, never the user's.
        fnd::setDataDirectory(data.path());
        fnd::UserDefaults::standard().open(data.path());
        auto& bundle = fnd::Bundle::main();
        bundle.reset();
        addResources(bundle);
        media::Image::clearCache();
        useDevice("tall");
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        fnd::setLogSink({});
        ui::Application::shared().reset();
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
        media::Image::clearCache();
        fnd::Bundle::main().reset();
        ManualLoopTest::TearDown();
    }

    virtual void addResources(fnd::Bundle& bundle) = 0;

    static void useDevice(const char* profile) { ui::installDeviceProfile(*ui::DeviceProfile::named(profile)); }

    // How often a line was logged.
    long timesLogged(const std::string& line) const { return std::count(logged.begin(), logged.end(), line); }

    // The data folder with the user defaults of the test.
    testsupport::TempDir data;
    // Made with the fixture, so the fixture's own members can be given it.
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::vector<std::string> logged;
};

// The recording shell with a resource folder of its own holding the tile pictures.
class GameTest : public RecordingShellTest {
protected:
    void addResources(fnd::Bundle& bundle) override
    {
        for (const char* name : {"tileframe", "tilebg0", "tilebg1", "sports07", "things00", "things01", "things02",
                                 "things03", "emoticons12", "halloween19"})
            writePng(name);
        bundle.addResourceDirectory(resources.path());
    }

    const std::vector<double>& hintSounds() const { return shell->hintSounds; }
    // What the game screen gives a tile it deals.
    std::function<void()> playHint() const
    {
        return [weak = std::weak_ptr<RecordingShell>(shell)] {
            if (const auto sounds = weak.lock()) sounds->playHintSound();
        };
    }

private:
    // A picture as the image lookup reads it: a PNG signature and header of 80 x 80 pixels.
    void writePng(const std::string& name)
    {
        std::filesystem::create_directories(resources.path() / "images");
        std::ofstream out(resources.path() / "images" / (name + ".png"), std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0,    0,   0,   80,  0,    0,    0,    80,  8, 6, 0, 0,  0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
    }

    testsupport::TempDir resources;
};

} // namespace gametest
