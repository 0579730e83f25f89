#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace sdl {

// Sums the sounds that play into the device's buffer. `start` is called on the main thread,
// `mix` on the audio thread; a mutex held for a buffer's worth of adds keeps them apart.
class SoundMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    // `channels` interleaved channels; at most `maxVoices` sounds at once (a new one then
    // replaces the oldest).
    explicit SoundMixer(int channels, std::size_t maxVoices = 16);

    // Starts a sound from its beginning; plays of the same sound overlap.
    void start(Samples samples);
    void stopAll();
    // Writes `frames` frames: the sum of every playing sound, clipped to -1..1. Finished
    // sounds are dropped.
    void mix(float* out, std::size_t frames);

    std::size_t playingCount() const;
    int channels() const { return channels_; }

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0; // in samples, not frames
    };

    const int channels_;
    const std::size_t maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_; // oldest first
};

} // namespace sdl
