/*
 * Opens each listed sound from the generated resources with libsndfile, reads it whole as 16-bit
 * samples, then checks its container, format, length and loudness. The table gives each file its
 * own container and length limit; the other limits are the same for each sound. A failed ASSERT
 * ends the whole test, so sounds later in the table then go unchecked.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path soundsFolder = std::filesystem::path(TAVRO_GENERATED_RESOURCES) / "sounds";

struct ExpectedSound {
    const char* file;
    int majorFormat;
    double maxSeconds;
};

constexpr ExpectedSound sounds[] = {
    {"button_click.caf", SF_FORMAT_CAF, 1.0}, {"hint.caf", SF_FORMAT_CAF, 1.0},
    {"correct.wav", SF_FORMAT_WAV, 1.0},      {"wrong.wav", SF_FORMAT_WAV, 1.0},
    {"timesup.wav", SF_FORMAT_WAV, 2.0},
};

// -1 dBFS in 16-bit samples.
const int headroomPeak = int(std::lround(32767 * std::pow(10.0, -1.0 / 20)));

TEST(GeneratedSoundsTest, EverySoundIsShortClean16BitMonoAudio)
{
    for (const ExpectedSound& expected : sounds) {
        SCOPED_TRACE(expected.file);
        SF_INFO info{};
        SNDFILE* file = sf_open((soundsFolder / expected.file).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // The clamp keeps a negative frame count from turning into a huge size. The size covers
        // the samples of all channels, since sf_read_short counts single items and not frames.
        std::vector<std::int16_t> samples(std::size_t(std::max<sf_count_t>(info.frames, 0)) * info.channels);
        sf_count_t read = sf_read_short(file, samples.data(), sf_count_t(samples.size()));
        sf_close(file);

        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, expected.majorFormat);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 44100);
        // Must stop here on an empty sound: front() and back() below need at least one sample.
        ASSERT_GT(info.frames, 0);
        ASSERT_EQ(read, info.frames);
        EXPECT_LT(double(info.frames) / info.samplerate, expected.maxSeconds);

        int peak = 0;
        for (std::int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        // headroomPeak comes to 29204, so an accepted peak lies between 14603 and 29204.
        EXPECT_GT(peak, headroomPeak / 2) << "too quiet";
        EXPECT_LE(peak, headroomPeak) << "peak above -1 dBFS";
        EXPECT_LT(peak, 32767) << "clipped";
        // Starting and ending at rest: no click at either end.
        EXPECT_LE(std::abs(int(samples.front())), 64);
        EXPECT_LE(std::abs(int(samples.back())), 64);
    }
}

} // namespace
