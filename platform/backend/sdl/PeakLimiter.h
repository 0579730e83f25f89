#pragma once

#include <cstddef>
#include <vector>

namespace sdl {

// A look-ahead peak limiter for interleaved float frames. Whatever goes in, every sample that
// comes out lies within +-kCeiling; audio whose peaks stay below the ceiling passes unchanged
// (bit for bit), only `latencyFrames()` later. When a peak would cross the ceiling, the gain
// of all channels together ramps down over the look-ahead before the peak, so the peak leaves
// exactly at the ceiling without a hard edge, and recovers over the release time.
class PeakLimiter {
public:
    // Full scale less 0.3 dB: room for the device's conversion to integers.
    static constexpr float kCeiling = 0.966f;

    PeakLimiter(int channels, std::size_t lookAheadFrames, std::size_t releaseFrames);

    // Limits `frames` frames in place.
    void process(float* samples, std::size_t frames);
    // Forgets the delayed audio and any gain reduction.
    void reset();

    std::size_t latencyFrames() const { return window_ - 1; }

private:
    const std::size_t channels_;
    const std::size_t window_; // look-ahead, in frames
    const double release_;     // per-frame pole of the gain's recovery

    std::vector<float> delayed_; // the last latencyFrames() input frames
    std::vector<float> wanted_;  // per input frame: the gain that keeps it at the ceiling (window_ frames)
    std::vector<double> smoothed_; // per frame: the gain after the release (window_ frames)
    std::size_t at_ = 0;           // ring index into wanted_ and smoothed_
    std::size_t delayAt_ = 0;      // ring index into delayed_, in frames
    double envelope_ = 1.0;
    double sum_ = 0;               // of smoothed_
    std::size_t reduced_ = 0;      // entries of smoothed_ below 1
    std::size_t overs_ = 0;        // entries of wanted_ below 1
};

} // namespace sdl
