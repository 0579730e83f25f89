/*
 * Synthesizes mono signals by adding tones and filtered noise into a buffer of doubles, then
 * normalises them and writes 16-bit files. Times are given in seconds and rounded to whole
 * samples, and adding past the end lengthens the buffer. Sums may exceed 1 while a sound is being
 * built, so finish() has to run before writeSound(), which would otherwise clip them.
 */
#include "tools/artgen/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "tools/artgen/Random.h"

namespace artgen {

namespace {

// Envelope value at time t (seconds from the start of a sound of `duration`).
double envelope(double t, double duration, double attack, double decay, double release)
{
    // The attack is a raised cosine from 0 to 1, and the decay counts from its end, so the two
    // meet at 1 without a jump. The release multiplies whatever level is reached. An attack of 0
    // skips its branch and so never divides by zero.
    double level = 1.0;
    if (t < attack)
        level = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    else if (decay > 0)
        level = std::exp(-(t - attack) / decay);
    double left = duration - t;
    if (left < release)
        level *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, left) / release);
    return level;
}

// `start` must not be negative, since the cast would turn it into a huge index.
std::size_t firstSample(double start) { return static_cast<std::size_t>(std::lround(start * sampleRate)); }

void grow(Samples& out, std::size_t end)
{
    if (out.size() < end)
        out.resize(end, 0.0);
}

} // namespace

Samples silence(double seconds) { return Samples(firstSample(seconds), 0.0); }

void add(Samples& out, const Tone& tone)
{
    std::size_t begin = firstSample(tone.start);
    auto count = static_cast<std::size_t>(std::lround(tone.duration * sampleRate));
    grow(out, begin + count);
    // Phases are accumulated sample by sample so the wave stays continuous while the frequency
    // glides.
    std::vector<double> phases(tone.partials.size(), 0.0);
    // Both frequencies must be above 0. Equal ones give a glide of 0 and a steady pitch; from 1900
    // to 1200 Hz the midpoint is their geometric mean, about 1510 Hz.
    double glide = std::log(tone.to / tone.from);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / sampleRate;
        double frequency = tone.from * std::exp(glide * t / tone.duration);
        double value = 0;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            const auto& [ratio, amplitude] = tone.partials[p];
            // Partials above the Nyquist frequency would fold back as noise.
            if (frequency * ratio < sampleRate / 2.0)
                value += amplitude * std::sin(phases[p]);
            // The phase advances even while the partial is muted, so it is in step if the glide
            // brings it back into range.
            phases[p] += 2 * std::numbers::pi * frequency * ratio / sampleRate;
        }
        out[begin + i] += tone.amplitude * value * envelope(t, tone.duration, tone.attack, tone.decay, tone.release);
    }
}

void add(Samples& out, const Noise& noise)
{
    std::size_t begin = firstSample(noise.start);
    auto count = static_cast<std::size_t>(std::lround(noise.duration * sampleRate));
    grow(out, begin + count);
    Random random(noise.seed);
    double filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / sampleRate;
        // With smoothing 0.6 each value is 60% of the previous one plus 40% of a new random one.
        filtered = noise.smoothing * filtered + (1 - noise.smoothing) * random.uniform(-1.0, 1.0);
        out[begin + i] += noise.amplitude * filtered *
                          envelope(t, noise.duration, noise.attack, noise.decay, noise.duration / 4);
    }
}

void finish(Samples& out, double peakDb)
{
    double peak = 0;
    for (double v : out)
        peak = std::max(peak, std::abs(v));
    // An empty or all-zero signal has no peak to scale by and would divide by zero.
    if (peak <= 0)
        throw std::logic_error("a sound came out silent");
    // Decibels become a linear factor: -1 dB is about 0.891.
    double scale = std::pow(10.0, peakDb / 20) / peak;
    for (double& v : out)
        v *= scale;
    // 44100 / 500 gives 88 samples, about 2 ms. The cap at half the length keeps the two ramps of
    // a very short sound from overlapping.
    auto fade = std::min<std::size_t>(out.size() / 2, sampleRate / 500);
    for (std::size_t i = 0; i < fade; ++i) {
        double gain = double(i) / double(fade);
        out[i] *= gain;
        out[out.size() - 1 - i] *= gain;
    }
}

void writeSound(const std::filesystem::path& file, const Samples& samples, int format)
{
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](double v) {
        // Clamping comes first because a value beyond the 16-bit range would not survive the cast.
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    });

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr)
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    sf_count_t written = sf_write_short(sound, pcm.data(), sf_count_t(pcm.size()));
    // The message must be read before sf_close(), which invalidates the handle.
    std::string error = sf_strerror(sound);
    int closed = sf_close(sound);
    if (written != sf_count_t(pcm.size()) || closed != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + error);
}

} // namespace artgen
