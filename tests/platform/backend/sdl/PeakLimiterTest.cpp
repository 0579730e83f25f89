/*
 * Feeds made-up signals through the peak limiter and checks that quiet audio passes unchanged,
 * that loud audio stays under the ceiling, that the block size has no effect, and that the gain
 * eases down ahead of a peak. Most tests build their input with tone() or by hand and pass it to
 * limited(), which uses a fresh limiter each time. The output lags the input by the limiter's
 * latency, so a comparison of the two must shift one of them by that many frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/backend/sdl/PeakLimiter.h"

namespace {

constexpr int kChannels = 2;
// Both are in frames: at 44100 Hz, 88 is about 2 ms and 2646 is 60 ms.
constexpr std::size_t kLookAhead = 88, kRelease = 2646;

// Stereo frames of a sine of `level` peak, the right channel at `rightShare` of the left.
std::vector<float> tone(std::size_t frames, double level, double hertz = 440, double rightShare = 1.0)
{
    std::vector<float> samples(frames * kChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        const double v = level * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(f) / 44100);
        samples[f * kChannels] = static_cast<float>(v);
        samples[f * kChannels + 1] = static_cast<float>(v * rightShare);
    }
    return samples;
}

// Runs the samples through a fresh limiter in blocks of `block` frames, then flushes its delay.
std::vector<float> limited(std::vector<float> samples, std::size_t block)
{
    sdl::PeakLimiter limiter(kChannels, kLookAhead, kRelease);
    // The result is longer than the input by the latency: with 87 frames of it, 4000 frames in
    // give 4087 out.
    samples.resize(samples.size() + limiter.latencyFrames() * kChannels, 0.0f);
    const std::size_t frames = samples.size() / kChannels;
    // Each block is processed in place and the last one is cut to what remains: 4087 frames in
    // blocks of 1024 end with one of 1015.
    for (std::size_t f = 0; f < frames; f += block)
        limiter.process(samples.data() + f * kChannels, std::min(block, frames - f));
    return samples;
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(PeakLimiterTest, AudioUnderTheCeilingPassesBitForBitAfterTheLookAhead)
{
    const std::vector<float> input = tone(4000, 0.891, 523, -0.5); // -1 dBFS, as the game's sounds
    const std::vector<float> output = limited(input, 1024);
    // One frame less than the look-ahead: 87 frames, or 174 samples, of silence come out before
    // the first input sample.
    const std::size_t latency = (kLookAhead - 1) * kChannels;
    for (std::size_t i = 0; i < latency; ++i) ASSERT_EQ(output[i], 0.0f);
    for (std::size_t i = 0; i < input.size(); ++i) ASSERT_EQ(output[latency + i], input[i]) << "sample " << i;
}

TEST(PeakLimiterTest, NoInputLeavesFullScaleWhateverItsLevelOrShape)
{
    struct Case {
        const char* what;
        std::vector<float> input;
    };
    std::vector<float> step(2000 * kChannels, 0.2f);
    // The step goes negative, so a limiter that compared signed values instead of magnitudes would
    // let it through.
    std::fill(step.begin() + 1000 * kChannels, step.end(), -7.0f);
    std::vector<float> click(3000 * kChannels, 0.0f);
    click[1500 * kChannels] = 40.0f; // one sample far over, the rest silence
    std::vector<float> chord = tone(20000, 0.891, 440);
    // With the 440 Hz tone these make four tones of 0.891, whose sum can come close to 3.56 where
    // their peaks meet.
    for (double hz : {554.0, 659.0, 880.0}) {
        const auto more = tone(20000, 0.891, hz);
        for (std::size_t i = 0; i < chord.size(); ++i) chord[i] += more[i];
    }
    const Case cases[] = {
        {"a tone at twice full scale", tone(10000, 2.0)},
        {"a loud tone in one channel only", tone(10000, 3.0, 300, 0.0)},
        {"a step from quiet to seven times full scale", step},
        {"a single sample spike", click},
        {"four tones at -1 dBFS together", chord},
    };
    for (const auto& c : cases) {
        // Blocks of 1 and 37 frames are shorter than the look-ahead, so a peak has to be foreseen
        // across calls; 1024 holds many look-aheads in one call.
        for (std::size_t block : {std::size_t{1}, std::size_t{37}, std::size_t{1024}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", blocks of " << block);
            const auto output = limited(c.input, block);
            EXPECT_LE(peakOf(output), sdl::PeakLimiter::kCeiling);
            EXPECT_GT(peakOf(output), 0.9f * sdl::PeakLimiter::kCeiling) << "limited, not muted";
        }
    }
}

TEST(PeakLimiterTest, BlockSizeDoesNotChangeTheOutput)
{
    std::vector<float> input = tone(6000, 0.5);
    const auto loud = tone(3000, 2.5, 97);
    // Replaces frames 1000 to 3999 with the loud tone, so the gain has to fall and begin to rise
    // again across many block borders.
    std::copy(loud.begin(), loud.end(), input.begin() + 1000 * kChannels);
    const auto whole = limited(input, input.size());
    for (std::size_t block : {std::size_t{1}, std::size_t{64}, std::size_t{1000}}) {
        SCOPED_TRACE(block);
        // The vectors are compared exactly, so even a rounding difference between block sizes
        // fails.
        EXPECT_EQ(limited(input, block), whole);
    }
}

TEST(PeakLimiterTest, GainRampsDownBeforeAPeakAndRecoversToUnityAfterIt)
{
    // A steady level with one burst eight times as loud: the gain is output / input.
    std::vector<float> input(44100 * kChannels, 0.25f);
    const std::size_t burstStart = 10000, burstFrames = 500;
    std::fill(input.begin() + burstStart * kChannels, input.begin() + (burstStart + burstFrames) * kChannels, 2.0f);
    const auto output = limited(input, 512);
    const std::size_t latency = kLookAhead - 1;
    // Pairs each input frame with the output frame that carries it, in the left channel only. The
    // division is defined because the input is 0.25 or 2.0 throughout.
    auto gainAt = [&](std::size_t frame) { return double(output[(frame + latency) * kChannels]) / input[frame * kChannels]; };

    // The last frame checked is 9911. The 88 frames from 9912 up to the burst are left for the
    // ramp.
    for (std::size_t f = 0; f + kLookAhead < burstStart; ++f) ASSERT_EQ(gainAt(f), 1.0) << "untouched before the look-ahead";
    // Reduced in even steps over the look-ahead before the burst, not at once.
    const double floor = sdl::PeakLimiter::kCeiling / 2.0;
    // The whole drop is 1 minus floor, so spread evenly over 88 frames no single frame may take
    // more than an 88th of it. The small extra allows for float rounding.
    for (std::size_t f = burstStart - kLookAhead; f < burstStart; ++f)
        ASSERT_LE(gainAt(f) - gainAt(f + 1), (1.0 - floor) / kLookAhead + 1e-6) << f;
    EXPECT_NEAR(gainAt(burstStart), floor, 1e-6) << "the burst leaves at the ceiling";
    // Back to the very samples once the release has passed.
    const std::size_t settled = burstStart + burstFrames + 20 * kRelease;
    EXPECT_GT(gainAt(burstStart + burstFrames + kRelease), floor) << "recovering";
    for (std::size_t f = settled; f < 44100; ++f) ASSERT_EQ(gainAt(f), 1.0) << f;
}

TEST(PeakLimiterTest, ResetForgetsTheDelayedAudioAndTheReduction)
{
    sdl::PeakLimiter limiter(kChannels, kLookAhead, kRelease);
    std::vector<float> loud = tone(500, 5.0);
    // Leaves the limiter with loud frames still in its delay and its gain pulled down, the two
    // things that reset() has to clear.
    limiter.process(loud.data(), 500);
    limiter.reset();
    std::vector<float> quiet = tone(2000, 0.3);
    // The limiter overwrites its buffer, so a copy of the input is kept to compare with.
    const std::vector<float> input = quiet;
    limiter.process(quiet.data(), 2000);
    const std::size_t latency = limiter.latencyFrames() * kChannels;
    for (std::size_t i = 0; i < latency; ++i) ASSERT_EQ(quiet[i], 0.0f);
    // Silence first shows that none of the loud frames survived, and exact equality here shows
    // that the gain is back at 1 from the first quiet frame.
    for (std::size_t i = latency; i < quiet.size(); ++i) ASSERT_EQ(quiet[i], input[i - latency]);
}

} // namespace
