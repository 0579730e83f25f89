/*
 * Turns a sound file into interleaved float samples at the mixer's rate and channel count.
 * decodeSoundFile checks the header before it allocates, reads every frame at once and hands them
 * to convertSamples, which maps channels first and then resamples. A failure comes back as text in
 * the result's error, with no samples.
 */
#include "platform/backend/sdl/SoundDecoder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <sndfile.h>

namespace sdl {

namespace {
// Closes the file on every return path; unique_ptr skips the deleter for a null handle, so a
// failed open closes nothing.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
} // namespace

std::vector<float> convertSamples(const std::vector<float>& input, int inRate, int inChannels, const AudioFormat& format)
{
    if (inRate <= 0 || inChannels <= 0 || format.rate <= 0 || format.channels <= 0) return {};
    // A partial frame at the end is dropped: 7 stereo samples make 3 frames.
    const std::size_t inFrames = input.size() / static_cast<std::size_t>(inChannels);
    const auto outChannels = static_cast<std::size_t>(format.channels);

    // Channels first, at the input rate.
    std::vector<float> mapped(inFrames * outChannels);
    for (std::size_t f = 0; f < inFrames; ++f) {
        const float* in = &input[f * static_cast<std::size_t>(inChannels)];
        float* out = &mapped[f * outChannels];
        if (inChannels == format.channels) {
            std::copy(in, in + inChannels, out);
        } else if (inChannels == 1) {
            std::fill(out, out + outChannels, in[0]);
        } else if (format.channels == 1) {
            float sum = 0;
            for (int c = 0; c < inChannels; ++c) sum += in[c];
            // The average, not the sum, so the result never exceeds the loudest channel: 1.0 and
            // 0.5 give 0.75.
            out[0] = sum / static_cast<float>(inChannels);
        } else {
            // Keep the first channels; channels beyond them are dropped.
            for (std::size_t c = 0; c < outChannels; ++c)
                out[c] = in[std::min(c, static_cast<std::size_t>(inChannels) - 1)];
        }
    }
    // An empty input must leave here, as inFrames - 1 below would wrap round.
    if (inRate == format.rate || inFrames == 0) return mapped;

    const double step = static_cast<double>(inRate) / format.rate;
    // The last output frame lies at or before the last input frame: 4 frames from 22050 to 44100
    // have step 0.5 and give floor(3 / 0.5) + 1 = 7.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(inFrames - 1) / step)) + 1;
    std::vector<float> resampled(outFrames * outChannels);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i0 = static_cast<std::size_t>(at);
        // The last input frame has no successor, so it is blended with itself.
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(i0));
        for (std::size_t c = 0; c < outChannels; ++c)
            resampled[f * outChannels + c] = mapped[i0 * outChannels + c] * (1 - t) + mapped[i1 * outChannels + c] * t;
    }
    return resampled;
}

DecodedSound decodeSoundFile(const std::filesystem::path& file, const AudioFormat& format)
{
    DecodedSound result;
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) {
        // With no handle, this gives the error of the failed open.
        result.error = sf_strerror(nullptr);
        return result;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        result.error = "no audio in the file";
        return result;
    }
    // Checked before the allocation, in double so the product cannot overflow; at 44100 up to
    // 1323000 frames pass.
    if (static_cast<double>(info.frames) > kMaxSoundSeconds * info.samplerate) {
        result.error = "longer than " + std::to_string(static_cast<int>(kMaxSoundSeconds)) + " seconds";
        return result;
    }
    std::vector<float> raw(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound.get(), raw.data(), info.frames);
    if (read < 0 || sf_error(sound.get()) != SF_ERR_NO_ERROR) {
        result.error = sf_strerror(sound.get());
        return result;
    }
    // A short read keeps just the frames delivered, with no silence after them.
    raw.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    result.samples = convertSamples(raw, info.samplerate, info.channels, format);
    return result;
}

} // namespace sdl
