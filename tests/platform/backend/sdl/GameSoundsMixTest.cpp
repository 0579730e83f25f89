/*
 * Decodes the game's five sounds once for the suite and plays them through a real mixer in many
 * overlaps, checking that a lone sound comes out unchanged and that the overlaps stay inside full
 * scale. A test describes an overlap as a list of plays; mix() renders it and
 * expectInsideFullScale() judges the samples. Positions are counted in frames while the buffers
 * hold interleaved channels, so an index into a buffer is a frame times the channel count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SoundDecoder.h"
#include "platform/backend/sdl/SoundMixer.h"

// The game's own sounds, as generated into the build, through the mixer at their worst overlaps.
namespace {

const std::filesystem::path soundsFolder = std::filesystem::path(TAVRO_GENERATED_RESOURCES) / "sounds";
const char* const kGameSounds[] = {"button_click.caf", "hint.caf", "correct.wav", "wrong.wav", "timesup.wav"};
const sdl::AudioFormat kFormat{44100, 2};
constexpr std::size_t kMaxVoices = 16; // the player's mixer

struct Play {
    std::string sound;
    std::size_t startFrame;
};

class GameSoundsMixTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char* name : kGameSounds) {
            // Every file is decoded to the same rate and channel count, so samples of different
            // sounds can be added index by index.
            auto decoded = sdl::decodeSoundFile(soundsFolder / name, kFormat);
            // A fatal assertion leaves this function at once, so the sounds after a failed one are
            // not loaded and sound() throws for them.
            ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error;
            sounds_[name] = std::make_shared<const std::vector<float>>(std::move(decoded.samples));
        }
    }
    static void TearDownTestSuite() { sounds_.clear(); }

    static const sdl::SoundMixer::Samples& sound(const std::string& name) { return sounds_.at(name); }
    static std::size_t frames(const std::string& name) { return sound(name)->size() / kFormat.channels; }
    // The frame of the sound's largest sample.
    static std::size_t peakFrame(const std::string& name)
    {
        const auto& s = *sound(name);
        auto it = std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        // The division drops the channel: in stereo, samples 6 and 7 both belong to frame 3.
        return static_cast<std::size_t>(it - s.begin()) / kFormat.channels;
    }

    // The plain sum of the plays, as the mixer would see it before limiting.
    static float rawPeak(const std::vector<Play>& plays)
    {
        // The sum has to reach the end of the play that finishes last, which need not be the one
        // that starts last.
        std::size_t end = 0;
        for (const auto& p : plays) end = std::max(end, p.startFrame + frames(p.sound));
        std::vector<float> sum(end * kFormat.channels, 0.0f);
        for (const auto& p : plays) {
            const auto& s = *sound(p.sound);
            for (std::size_t i = 0; i < s.size(); ++i) sum[p.startFrame * kFormat.channels + i] += s[i];
        }
        float peak = 0;
        for (float v : sum) peak = std::max(peak, std::fabs(v));
        return peak;
    }

    // Mixes the plays, each started at its frame (between two device buffers, as the player
    // does), and returns every output sample until all have finished.
    static std::vector<float> mix(std::vector<Play> plays)
    {
        // The loop below looks only at the next play in the list, so the list must be ordered by
        // start. The stable sort keeps plays with the same start in the order they were given.
        std::stable_sort(plays.begin(), plays.end(), [](const Play& a, const Play& b) { return a.startFrame < b.startFrame; });
        sdl::SoundMixer mixer(kFormat.channels, kMaxVoices, kFormat.rate);
        std::vector<float> out;
        std::size_t now = 0, next = 0;
        constexpr std::size_t kBuffer = 1024;
        // Runs until every play has started, no voice is playing and the time is past the last
        // start plus the mixer's latency. The list must hold at least one play, because back() is
        // read here.
        while (next < plays.size() || mixer.playingCount() > 0 || now < plays.back().startFrame + mixer.latencyFrames() + 1) {
            while (next < plays.size() && plays[next].startFrame == now) mixer.start(sound(plays[next++].sound));
            std::size_t block = kBuffer;
            // Ends the block exactly at the next start, since a play is started only when now
            // equals its frame. With now at 2048 and the next start at 2500, the block is 452
            // frames instead of 1024.
            if (next < plays.size()) block = std::min(block, plays[next].startFrame - now);
            const std::size_t at = out.size();
            out.resize(at + block * kFormat.channels);
            // The pointer is taken after resize(), which may have moved the buffer.
            mixer.mix(out.data() + at, block);
            now += block;
        }
        // The limiter's delay line.
        const std::size_t at = out.size();
        out.resize(at + mixer.latencyFrames() * kFormat.channels);
        mixer.mix(out.data() + at, mixer.latencyFrames());
        return out;
    }

    static void expectInsideFullScale(const std::vector<float>& out)
    {
        // Samples are counted rather than asserted one by one, so a bad mix reports a single
        // total.
        std::size_t outside = 0;
        float peak = 0;
        for (float v : out) {
            peak = std::max(peak, std::fabs(v));
            if (std::fabs(v) > 1.0f) ++outside;
        }
        EXPECT_EQ(outside, 0u) << "samples beyond full scale";
        EXPECT_LE(peak, sdl::PeakLimiter::kCeiling);
    }

    static std::map<std::string, sdl::SoundMixer::Samples> sounds_;
};

std::map<std::string, sdl::SoundMixer::Samples> GameSoundsMixTest::sounds_;

TEST_F(GameSoundsMixTest, EachSoundAlonePlaysBitForBit)
{
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        const auto out = mix({{name, 0}});
        const auto& in = *sound(name);
        // This mixer plays nothing. It is built with the same settings as the one inside mix(),
        // only to ask for the latency.
        sdl::SoundMixer mixer(kFormat.channels, kMaxVoices, kFormat.rate);
        const std::size_t latency = mixer.latencyFrames() * kFormat.channels;
        ASSERT_GE(out.size(), latency + in.size());
        for (std::size_t i = 0; i < latency; ++i) ASSERT_EQ(out[i], 0.0f);
        // Exact equality is intended: a lone sound must pass with no gain or rounding applied,
        // only later by the latency.
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[latency + i], in[i]) << "sample " << i;
    }
}

TEST_F(GameSoundsMixTest, AllFiveAtOnceStayInsideFullScale)
{
    std::vector<Play> together, peaksAligned;
    std::size_t latestPeak = 0;
    for (const char* name : kGameSounds) latestPeak = std::max(latestPeak, peakFrame(name));
    for (const char* name : kGameSounds) {
        together.push_back({name, 0});
        // Delays each sound so that its peak falls on the latest peak of all. With peaks at frames
        // 500 and 2000, the first sound starts at 1500 and both peak at 2000.
        peaksAligned.push_back({name, latestPeak - peakFrame(name)});
    }
    ASSERT_GT(rawPeak(peaksAligned), 1.0f) << "the plain sum would clip: the case is worth testing";
    {
        SCOPED_TRACE("all started together");
        expectInsideFullScale(mix(together));
    }
    {
        SCOPED_TRACE("started so that their loudest samples meet");
        expectInsideFullScale(mix(peaksAligned));
    }
}

TEST_F(GameSoundsMixTest, EveryOffsetOfEachPairAndOfAllFiveStaysInsideFullScale)
{
    // Each sound against each other one, the second started at every 5 ms step of the first's
    // length; then all five, each a further step later than the one before.
    constexpr std::size_t kStep = 220;
    for (const char* first : kGameSounds) {
        for (const char* second : kGameSounds) {
            for (std::size_t offset = 0; offset < frames(first); offset += kStep) {
                SCOPED_TRACE(testing::Message() << first << " then " << second << " after " << offset << " frames");
                expectInsideFullScale(mix({{first, 0}, {second, offset}}));
                // A failed EXPECT does not end the test, so this stops at the first bad offset
                // instead of repeating the failure for the rest.
                if (HasFailure()) return;
            }
        }
    }
    // Steps of 880 frames, about 20 ms. The last one is 22000, which puts the fifth sound's start
    // at frame 88000, almost two seconds in.
    for (std::size_t step = 0; step < 44100 / 2; step += 4 * kStep) {
        SCOPED_TRACE(testing::Message() << "all five, " << step << " frames apart");
        std::vector<Play> plays;
        for (std::size_t i = 0; i < std::size(kGameSounds); ++i) plays.push_back({kGameSounds[i], i * step});
        expectInsideFullScale(mix(plays));
        if (HasFailure()) return;
    }
}

TEST_F(GameSoundsMixTest, TheLastSecondsBeepsOverTheHintAndEveryVoiceOfOneSoundStayInsideFullScale)
{
    // The time-up sound each second over hints and button clicks, as the last ten seconds of
    // a game play them; then the mixer's every voice on the loudest moment of one sound.
    std::vector<Play> lastSeconds;
    for (std::size_t second = 0; second < 10; ++second) {
        lastSeconds.push_back({"timesup.wav", second * 44100});
        // The hint enters about 68 ms after the time-up sound and the click a quarter of a second
        // after it, so their starts are spread within each second.
        lastSeconds.push_back({"hint.caf", second * 44100 + 3000});
        lastSeconds.push_back({"button_click.caf", second * 44100 + 11025});
    }
    {
        SCOPED_TRACE("the last ten seconds");
        expectInsideFullScale(mix(lastSeconds));
    }
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(testing::Message() << kMaxVoices << " plays of " << name);
        // Identical plays line up sample for sample, so the plain sum is 16 times the sound: a
        // peak of 0.5 would reach 8.
        expectInsideFullScale(mix(std::vector<Play>(kMaxVoices, Play{name, 0})));
    }
}

} // namespace
