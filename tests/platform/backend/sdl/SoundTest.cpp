/*
 * Follows sounds from file to device: decoding into the mixer's format, mixing with a limiter, and
 * the player that opens SDL's audio on demand and closes it when quiet. Test files are sine tones
 * written on the spot, so expected samples can be calculated. The player tests live on two clocks:
 * SDL's audio thread plays in real time, while quiet closes and retry waits follow a manual clock
 * moved by runFor. Log lines are captured, because the number of messages is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <sndfile.h>

#include "platform/backend/sdl/SdlSoundPlayer.h"
#include "platform/backend/sdl/SoundDecoder.h"
#include "platform/backend/sdl/SoundMixer.h"
#include "platform/foundation/Log.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempDir.h"

namespace {

// Writes a sine tone of `seconds` at `rate` with `channels` (every channel the same) as 16-bit
// PCM in the container `format` (SF_FORMAT_WAV or SF_FORMAT_CAF).
std::filesystem::path writeTone(const std::filesystem::path& file, int format, int rate, int channels, double seconds,
                                double hertz = 440, double level = 0.5)
{
    // When writing, libsndfile needs rate, channels and format filled in before the file is
    // opened.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
    // The expectation above records the failure but does not stop, so the null handle must not
    // reach the write.
    if (!sound) return file;
    // Cut down to whole frames: 0.25 seconds at 22050 Hz is 5512.5 and becomes 5512.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(level * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(f) / rate));
    // Counts frames, not single samples, so a stereo buffer holds twice as many floats as the
    // number passed. libsndfile turns the floats into 16-bit values.
    sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(frames));
    // Closing completes the file on disk, so the path can be read as soon as this returns.
    sf_close(sound);
    return file;
}

TEST(SoundDecoderTest, DecodesGeneratedWavAndCafIntoTheMixersFormat)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        int format, rate, channels;
    };
    const Case cases[] = {
        {"mono44k.wav", SF_FORMAT_WAV, 44100, 1},
        {"stereo44k.caf", SF_FORMAT_CAF, 44100, 2},
        {"mono22k.caf", SF_FORMAT_CAF, 22050, 1},
        {"stereo48k.wav", SF_FORMAT_WAV, 48000, 2},
    };
    const sdl::AudioFormat format{44100, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = writeTone(dir.path() / c.name, c.format, c.rate, c.channels, 0.25);
        const auto sound = sdl::decodeSoundFile(file, format);
        // The full count is 22050 samples and the tolerance of 4 is two stereo frames. The 22050
        // Hz file needs it: its 5512 frames double to 11024, which is 22048 samples.
        ASSERT_TRUE(sound.ok()) << sound.error;
        // A quarter second at 44100 Hz, two channels, whatever the file's rate.
        EXPECT_NEAR(static_cast<double>(sound.samples.size()), 0.25 * 44100 * 2, 4);
        // Both channels carry the tone, at its level, with the tone's value at 10 ms.
        float peak = 0;
        for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_NEAR(peak, 0.5, 0.01);
        const std::size_t at = 441; // 10 ms
        // After 10 ms the 440 Hz tone has made 4.4 turns, so the value is 0.5 * sin(144 degrees),
        // about 0.294. A wrong rate conversion would shift the phase and miss it.
        const float expected = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * 0.01));
        EXPECT_NEAR(sound.samples[at * 2], expected, 0.02);
        EXPECT_NEAR(sound.samples[at * 2 + 1], expected, 0.02);
    }
}

TEST(SoundDecoderTest, FilesThatCannotBeUsedSayWhy)
{
    testsupport::TempDir dir;
    const auto garbage = dir.write("noise.wav", std::string(2000, 'x'));
    const auto empty = dir.write("empty.caf", "");
    // One second past the limit. The low rate and single channel keep such a long file small.
    const auto longSound = writeTone(dir.path() / "long.wav", SF_FORMAT_WAV, 8000, 1, sdl::kMaxSoundSeconds + 1);
    for (const auto& file : {dir.path() / "missing.wav", garbage, empty, longSound}) {
        SCOPED_TRACE(file.filename().string());
        const auto sound = sdl::decodeSoundFile(file, {});
        EXPECT_FALSE(sound.ok());
        EXPECT_TRUE(sound.samples.empty());
    }
    EXPECT_NE(sdl::decodeSoundFile(longSound, {}).error.find("longer than 30 seconds"), std::string::npos);
}

TEST(SoundMixerTest, OverlappingSoundsAreSummedLimitedAndDroppedWhenDone)
{
    // One channel and at most two voices, so frames and samples are the same number throughout
    // this test.
    sdl::SoundMixer mixer(1, 2);
    const std::size_t latency = mixer.latencyFrames();
    auto loud = std::make_shared<const std::vector<float>>(std::vector<float>{0.75f, 0.75f, 0.75f});
    auto soft = std::make_shared<const std::vector<float>>(std::vector<float>{-0.25f, 0.125f});
    mixer.start(loud);
    mixer.start(soft);
    // The limiter delays its output by latency frames, so the buffer has room for that silence and
    // four frames of sound.
    std::vector<float> out(latency + 4);
    mixer.mix(out.data(), out.size());
    for (std::size_t i = 0; i < latency; ++i) ASSERT_EQ(out[i], 0.0f) << "the limiter's look-ahead comes first";
    // The sums are 0.75 - 0.25 = 0.5 and 0.75 + 0.125 = 0.875. Then the shorter sound has ended
    // and 0.75 stands alone, followed by silence.
    EXPECT_FLOAT_EQ(out[latency + 0], 0.5f);
    EXPECT_FLOAT_EQ(out[latency + 1], 0.875f) << "a sum under the ceiling is exact";
    EXPECT_FLOAT_EQ(out[latency + 2], 0.75f);
    EXPECT_FLOAT_EQ(out[latency + 3], 0.0f);
    EXPECT_EQ(mixer.playingCount(), 0u);

    // A sum over full scale is brought under it.
    auto high = std::make_shared<const std::vector<float>>(std::vector<float>(4, 0.75f));
    // The same samples started twice count as two voices, which add up to 1.5.
    mixer.start(high);
    mixer.start(high);
    mixer.mix(out.data(), out.size());
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // The lower bound shows that the sum was brought just under the ceiling and that neither voice
    // was lost, since one alone would peak at 0.75.
    EXPECT_GT(peak, 0.9f);
    EXPECT_LE(peak, sdl::PeakLimiter::kCeiling) << "1.5 limited, not clipped at 1";

    // Past the voice limit the oldest play gives way.
    mixer.stopAll();
    // The sounds outlast the latency + 1 frames mixed below, so the two that remain are still
    // playing when they are counted.
    auto a = std::make_shared<const std::vector<float>>(std::vector<float>(latency + 8, 0.1f));
    auto b = std::make_shared<const std::vector<float>>(std::vector<float>(latency + 8, 0.2f));
    auto c = std::make_shared<const std::vector<float>>(std::vector<float>(latency + 8, 0.4f));
    mixer.start(a);
    mixer.start(b);
    mixer.start(c);
    mixer.mix(out.data(), latency + 1);
    // 0.2 + 0.4 = 0.6 can only come from the second and third sounds: dropping another one would
    // give 0.5 or 0.3.
    EXPECT_FLOAT_EQ(out[latency], 0.6f);
    EXPECT_EQ(mixer.playingCount(), 2u);
}

class SoundPlayerTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        // The dummy driver is only a default, a driver already set in the environment stays.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // The sink writes into this fixture's list, so it is taken away before the fixture is
        // destroyed.
        fnd::setLogSink({});
        ManualLoopTest::TearDown();
    }
    std::vector<std::string> logged;
};

// SDL_WasInit returns the running subsystems among those asked for, so zero means audio is not
// initialised.
bool audioStarted() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

TEST_F(SoundPlayerTest, AudioStartsWithTheFirstPlayAndStopsWhenTheDeviceClosesWhenQuiet)
{
    testsupport::TempDir dir;
    ASSERT_FALSE(audioStarted()) << "nothing else in this process holds SDL's audio";
    sdl::SdlSoundPlayer player;
    player.prepare(1, "tone", writeTone(dir.path() / "tone.caf", SF_FORMAT_CAF, 44100, 1, 0.01));
    EXPECT_FALSE(audioStarted()) << "a player and its prepared sounds start nothing";
    EXPECT_FALSE(player.isDeviceOpen());

    player.play(1, "tone");
    player.play(1, "tone");
    // Not exactly two, because the audio thread runs in real time and may already have finished
    // one of the 10 ms tones.
    EXPECT_GE(player.playingCount(), 1u) << "play returns at once";
    EXPECT_TRUE(player.isDeviceOpen()) << "SDL's dummy audio driver opens a device";
    EXPECT_TRUE(audioStarted());

    // SDL's audio thread plays in real time (the manual clock does not move it): the short tones
    // end within a few buffers.
    testsupport::waitUntil([&] { return player.playingCount() == 0; }, 10);
    ASSERT_EQ(player.playingCount(), 0u);
    // The manual clock stops 0.1 seconds short of the quiet close. The next 0.2 seconds carry it
    // past, so both sides of the limit are seen.
    runFor(sdl::SdlSoundPlayer::kQuietClose - 0.1);
    EXPECT_TRUE(player.isDeviceOpen()) << "kept open for the next sound a while";
    EXPECT_TRUE(audioStarted());
    runFor(0.2);
    EXPECT_FALSE(player.isDeviceOpen()) << "closed after a quiet spell";
    // The device already counts as closed, but SDL's audio may still be shutting down. Only after
    // this call can audioStarted be checked reliably.
    player.finishClosing();
    EXPECT_FALSE(audioStarted()) << "SDL's audio stops with the device, its threads with it";

    player.release(1);
    player.play(1, "tone");
    EXPECT_FALSE(audioStarted()) << "a released sound plays no more";
    // The file is the same as before but has a new owner number, since releasing 1 took that one's
    // sounds away.
    player.prepare(2, "tone", dir.path() / "tone.caf");
    player.play(2, "tone");
    EXPECT_TRUE(player.isDeviceOpen()) << "opened again by the next play";
    EXPECT_TRUE(audioStarted());
    // The message is only evaluated on failure, when the list is not empty and has a front.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SoundPlayerTest, SilencingStopsEverySoundAndAudioAtOnceAndTheNextPlayStartsAnew)
{
    testsupport::TempDir dir;
    sdl::SdlSoundPlayer player;
    // Two seconds of real playing time keep the sound going until it is silenced, so the count of
    // 1 below does not depend on timing.
    player.prepare(1, "tone", writeTone(dir.path() / "long.caf", SF_FORMAT_CAF, 44100, 1, 2.0));
    player.play(1, "tone");
    ASSERT_TRUE(player.isDeviceOpen());
    ASSERT_EQ(player.playingCount(), 1u);

    player.silence(); // the application leaves the foreground: no quiet close can run now
    EXPECT_EQ(player.playingCount(), 0u);
    EXPECT_FALSE(player.isDeviceOpen());
    player.finishClosing();
    EXPECT_FALSE(audioStarted());

    // The manual clock passes the moment at which the close planned before the silence would have
    // run.
    runFor(sdl::SdlSoundPlayer::kQuietClose + 1); // the pending quiet close finds nothing to close
    EXPECT_FALSE(audioStarted());
    player.play(1, "tone");
    EXPECT_TRUE(player.isDeviceOpen());
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SoundPlayerTest, WithoutADeviceSoundsAreSilentAndAudioIsNotLeftRunning)
{
    testsupport::TempDir dir;
    // Copied into a string, because the variable is overwritten next and the pointer from getenv
    // may not outlive that.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // A driver SDL does not have stands for a machine without sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdl::SdlSoundPlayer player;
    player.prepare(1, "tone", writeTone(dir.path() / "tone.wav", SF_FORMAT_WAV, 44100, 1, 0.01));
    player.play(1, "tone");
    player.play(1, "tone");
    player.finishClosing();
    EXPECT_FALSE(player.isDeviceOpen());
    EXPECT_FALSE(audioStarted());
    ASSERT_EQ(logged.size(), 1u) << "said once";
    EXPECT_NE(logged[0].find("No audio device, sounds are silent"), std::string::npos) << logged[0];

    // A device that turns up is found by a play after the next quiet spell, not before.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    // The driver works again, but this play comes within the wait after the failure and must not
    // open anything.
    player.play(1, "tone");
    EXPECT_FALSE(player.isDeviceOpen());
    runFor(sdl::SdlSoundPlayer::kQuietClose + 0.1);
    player.play(1, "tone");
    EXPECT_TRUE(player.isDeviceOpen());
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(SoundPlayerTest, EachFailedProbeForADeviceDoublesTheWaitForTheNext)
{
    testsupport::TempDir dir;
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Devices that change all the time: every probe that the waits allow is made.
    sdl::SdlSoundPlayer player([changes = 0]() mutable { return std::to_string(++changes); });
    // The signature function returns a new number on each call, so the devices seem changed every
    // time and only the wait can hold back a probe.
    player.prepare(1, "tone", writeTone(dir.path() / "tone.wav", SF_FORMAT_WAV, 44100, 1, 0.01));
    player.play(1, "tone"); // fails: the next probe in 3 s
    runFor(sdl::SdlSoundPlayer::kQuietClose + 0.1);
    player.play(1, "tone"); // fails again: the next probe in 6 s
    player.finishClosing();

    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    // The second failure was at 3.1 seconds on the manual clock, so its wait of 6 seconds ends at
    // 9.1. This play comes at 6.2, too early, and the one after the next step at 9.2, just late
    // enough.
    runFor(sdl::SdlSoundPlayer::kQuietClose + 0.1);
    player.play(1, "tone");
    EXPECT_FALSE(player.isDeviceOpen()) << "not asked again before the doubled wait";
    runFor(sdl::SdlSoundPlayer::kQuietClose);
    player.play(1, "tone");
    EXPECT_TRUE(player.isDeviceOpen());
    EXPECT_EQ(logged.size(), 1u) << "said once";
}

TEST_F(SoundPlayerTest, AfterAFailedStartSdlIsAskedAgainOnlyWhenTheDevicesChangedOrAMinutePassed)
{
    // A retry needs the wait to be over and then either a changed signature or a full minute since
    // the failure. A change within the wait is not enough.
    struct Case {
        const char* what;
        double wait;           // seconds from the failed start to the next play
        bool devicesChanged;   // the devices' signature differs at that play
        bool askedAgain;
    };
    const Case cases[] = {
        {"devices unchanged after the wait", sdl::SdlSoundPlayer::kQuietClose + 0.1, false, false},
        {"devices changed after the wait", sdl::SdlSoundPlayer::kQuietClose + 0.1, true, true},
        {"devices changed within the wait", sdl::SdlSoundPlayer::kQuietClose - 1, true, false},
        {"devices unchanged for a minute", 60.1, false, true},
    };
    testsupport::TempDir dir;
    const auto tone = writeTone(dir.path() / "tone.wav", SF_FORMAT_WAV, 44100, 1, 0.01);
    // SetUp has made sure the variable exists, which matters because a string cannot be built from
    // a null pointer.
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string signature = "no card";
        {
            // The player reads the signature through a reference, so the assignment further down
            // is what it sees at the next play. A new player for each case starts with no earlier
            // failure and the shortest wait.
            sdl::SdlSoundPlayer player([&] { return signature; });
            player.prepare(1, "tone", tone);
            // The driver must be broken before the first play, since that is when the player turns
            // to SDL.
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            player.play(1, "tone");
            ASSERT_FALSE(player.isDeviceOpen());
            player.finishClosing();

            // From here SDL would find a device if asked.
            setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
            if (c.devicesChanged) signature = "a card";
            runFor(c.wait);
            player.play(1, "tone");
            EXPECT_EQ(player.isDeviceOpen(), c.askedAgain);
            // Some cases end with an open device. It is closed completely here, so that the next
            // case starts with SDL's audio stopped.
            player.silence();
            player.finishClosing();
        }
    }
}

TEST_F(SoundPlayerTest, AFileThatCannotBeDecodedIsSilentAfterOneLogLine)
{
    testsupport::TempDir dir;
    sdl::SdlSoundPlayer player;
    const auto broken = dir.write("broken.wav", "RIFF not really");
    player.prepare(1, "broken", broken);
    // A second owner of the same file shares the outcome of its decoding, so the failure is logged
    // once and not once for each owner.
    player.prepare(2, "broken", broken);
    player.play(1, "broken");
    player.play(2, "broken"); // decoded once, logged once
    player.play(1, "broken");
    // A sound nobody prepared is passed over without a log line, which the count of 1 below
    // confirms.
    player.play(7, "never prepared");
    EXPECT_EQ(player.playingCount(), 0u);
    EXPECT_FALSE(audioStarted()) << "nothing to play starts no audio";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken.wav"), std::string::npos) << logged[0];
}

} // namespace
