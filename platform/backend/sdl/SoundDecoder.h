#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sdl {

// What the mixer plays: interleaved float samples at one rate and channel count.
struct AudioFormat {
    int rate = 44100;
    int channels = 2;
};

// A decoded sound, or why it could not be decoded (then `samples` is empty).
struct DecodedSound {
    std::vector<float> samples;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Longest sound accepted, as the platform's system sounds: longer files are refused rather
// than held in memory.
inline constexpr double kMaxSoundSeconds = 30.0;

// Decodes a sound file that libsndfile reads (wav, caf, ...) into `format`: a mono file goes to
// every channel, more channels than wanted are mixed down, and another rate is converted by
// linear interpolation.
DecodedSound decodeSoundFile(const std::filesystem::path& file, const AudioFormat& format);

// The conversion on its own: `input` interleaved at `inRate` with `inChannels`.
std::vector<float> convertSamples(const std::vector<float>& input, int inRate, int inChannels, const AudioFormat& format);

} // namespace sdl
