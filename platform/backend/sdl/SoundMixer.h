#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/sdl/PeakLimiter.h"

namespace sdl {

// Sums the sounds that play into the device's buffer and passes the sum through a peak
// limiter, so overlapping sounds never clip while a single sound keeps its level. `start` is called on the main thread,
// `mix` on the audio thread; a mutex held for a buffer's worth of adds keeps them apart.
class SoundMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    // Look-ahead and release of the limiter.
    static constexpr double kLookAheadSeconds = 0.002;
    static constexpr double kReleaseSeconds = 0.06;

    // `channels` interleaved channels at `rate` frames a second; at most `maxVoices` sounds at
    // once (a new one then replaces the oldest).
    explicit SoundMixer(int channels, std::size_t maxVoices = 16, int rate = 44100);

    // Starts a sound from its beginning; plays of the same sound overlap.
    void start(Samples samples);
    void stopAll();
    // Writes `frames` frames: the sum of every playing sound, limited to the limiter's ceiling
    // and delayed by latencyFrames(). Finished sounds are dropped.
    void mix(float* out, std::size_t frames);

    std::size_t playingCount() const;
    int channels() const { return channels_; }
    std::size_t latencyFrames() const { return limiter_.latencyFrames(); }

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0; // in samples, not frames
    };

    const int channels_;
    const std::size_t maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_; // oldest first
    PeakLimiter limiter_;       // guarded by mutex_ as well
};

} // namespace sdl
