#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace artgen {

constexpr int sampleRate = 44100;

// A mono signal in -1..1 at sampleRate.
using Samples = std::vector<double>;

// A note added to a signal: its frequency glides exponentially from `from` to `to` Hz; it
// rises over `attack` seconds, then falls with time constant `decay` (0: holds) and fades out
// over its last `release` seconds. Partials are (frequency ratio, amplitude) pairs.
struct Tone {
    double start = 0;
    double duration = 0.2;
    double from = 440;
    double to = 440;
    double amplitude = 1;
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};
};

// A burst of noise, softened by a one-pole low-pass filter (smoothing 0..1, higher is duller).
struct Noise {
    double start = 0;
    double duration = 0.02;
    double amplitude = 0.3;
    double attack = 0.001;
    double decay = 0.005;
    double smoothing = 0.5;
    unsigned seed = 1;
};

Samples silence(double seconds);
void add(Samples& out, const Tone& tone);
void add(Samples& out, const Noise& noise);
// Scales the signal so its peak lies at `peakDb` dBFS (below 0), then fades its first and last
// milliseconds to zero, so it starts and ends without a click.
void finish(Samples& out, double peakDb);

// Writes the signal as 16-bit PCM mono; `format` is a libsndfile major format (SF_FORMAT_WAV,
// SF_FORMAT_CAF). Throws with the file's name when it cannot be written.
void writeSound(const std::filesystem::path& file, const Samples& samples, int format);

} // namespace artgen
