/*
 * Composes five short effects from tones and noise and writes them as CAF or WAV files. A builder
 * starts from a silent buffer and mixes its layers into it, so layers that overlap in time simply
 * sum. Amplitudes matter only relative to each other within one sound, because the final step
 * rescales each signal to the same peak.
 */
#include "tools/artgen/Sounds.h"

#include <sndfile.h>

#include "tools/artgen/Synth.h"

namespace artgen {

namespace {

// Every sound peaks at -1 dBFS, leaving headroom when sounds overlap.
constexpr double peakDb = -1.0;

// A short, dry tick: a falling high blip over a burst of soft noise.
Samples buttonClick()
{
    // The buffer is 10 ms longer than the tone, so the click ends in a short silence.
    Samples s = silence(0.06);
    add(s, Tone{.start = 0, .duration = 0.05, .from = 1900, .to = 1200, .amplitude = 1, .attack = 0.001,
                .decay = 0.010, .release = 0.01, .partials = {{1.0, 1.0}, {2.4, 0.25}}});
    // The noise decays faster than the tone (6 ms against 10 ms), so it colours mainly the onset.
    add(s, Noise{.start = 0, .duration = 0.03, .amplitude = 0.35, .attack = 0.0008, .decay = 0.006,
                 .smoothing = 0.6, .seed = 3});
    return s;
}

// A soft two-note chime with a few bell-like partials.
Samples hint()
{
    Samples s = silence(0.8);
    std::vector<std::pair<double, double>> bell{{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.08}};
    add(s, Tone{.start = 0, .duration = 0.7, .from = 1318.5, .to = 1318.5, .amplitude = 0.8, .attack = 0.01,
                .decay = 0.22, .release = 0.15, .partials = bell});
    // Starts while the first note still rings and ends at 0.8 s, exactly the length of the buffer.
    add(s, Tone{.start = 0.1, .duration = 0.7, .from = 1975.5, .to = 1975.5, .amplitude = 0.6, .attack = 0.01,
                .decay = 0.25, .release = 0.15, .partials = bell});
    return s;
}

// A bright rising fifth: C6 then G6.
Samples correct()
{
    Samples s = silence(0.55);
    std::vector<std::pair<double, double>> bright{{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.25}, {4.0, 0.12}};
    add(s, Tone{.start = 0, .duration = 0.16, .from = 1046.5, .to = 1046.5, .amplitude = 0.8, .attack = 0.004,
                .decay = 0.12, .release = 0.04, .partials = bright});
    // Enters at 0.12 s, just as the first note begins its 0.04 s release (0.16 - 0.04), so the two
    // notes cross-fade.
    add(s, Tone{.start = 0.12, .duration = 0.42, .from = 1568.0, .to = 1568.0, .amplitude = 0.9,
                .attack = 0.004, .decay = 0.18, .release = 0.12, .partials = bright});
    return s;
}

// A low buzz that falls in two steps.
Samples wrong()
{
    Samples s = silence(0.6);
    std::vector<std::pair<double, double>> buzz;
    // Harmonics with amplitude 1/n approximate a sawtooth wave, which gives the buzz.
    for (int n = 1; n <= 14; ++n)
        buzz.emplace_back(n, 1.0 / n);
    // A decay of 0 holds the level until the release at 0.18 s. The second step comes in at 0.2 s,
    // under the tail of this one.
    add(s, Tone{.start = 0, .duration = 0.22, .from = 196, .to = 180, .amplitude = 1, .attack = 0.008,
                .decay = 0, .release = 0.04, .partials = buzz});
    add(s, Tone{.start = 0.2, .duration = 0.38, .from = 147, .to = 123, .amplitude = 1, .attack = 0.008,
                .decay = 0.4, .release = 0.1, .partials = buzz});
    return s;
}

// An alarm bell struck three times.
Samples timesUp()
{
    Samples s = silence(1.6);
    std::vector<std::pair<double, double>> bell{{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.15}, {8.93, 0.06}};
    // Strikes fall at 0, 0.32 and 0.64 s and ring into each other. The last one is longer and ends
    // at 1.54 s, inside the 1.6 s buffer.
    for (int strike = 0; strike < 3; ++strike)
        add(s, Tone{.start = strike * 0.32, .duration = strike < 2 ? 0.6 : 0.9, .from = 880, .to = 880,
                    .amplitude = 1, .attack = 0.002, .decay = 0.25, .release = 0.2, .partials = bell});
    return s;
}

// Takes the samples by value because finish() changes them in place.
void write(const std::filesystem::path& file, Samples samples, int format)
{
    finish(samples, peakDb);
    writeSound(file, samples, format);
}

} // namespace

void makeSounds(const std::filesystem::path& folder)
{
    // The folder must exist before the first file is opened; one that is already there is
    // accepted.
    std::filesystem::create_directories(folder);
    write(folder / "button_click.caf", buttonClick(), SF_FORMAT_CAF);
    write(folder / "hint.caf", hint(), SF_FORMAT_CAF);
    write(folder / "correct.wav", correct(), SF_FORMAT_WAV);
    write(folder / "wrong.wav", wrong(), SF_FORMAT_WAV);
    write(folder / "timesup.wav", timesUp(), SF_FORMAT_WAV);
}

} // namespace artgen
