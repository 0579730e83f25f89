#include "platform/backend/sdl/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {
// A recovering gain this close to 1 counts as 1, so quiet audio passes unchanged again.
constexpr double kUnitySnap = 1.0e-4;
} // namespace

PeakLimiter::PeakLimiter(int channels, std::size_t lookAheadFrames, std::size_t releaseFrames)
    : channels_(static_cast<std::size_t>(std::max(1, channels))),
      window_(std::max<std::size_t>(1, lookAheadFrames)),
      release_(std::exp(-1.0 / static_cast<double>(std::max<std::size_t>(1, releaseFrames))))
{
    reset();
}

void PeakLimiter::reset()
{
    delayed_.assign((window_ - 1) * channels_, 0.0f);
    wanted_.assign(window_, 1.0f);
    smoothed_.assign(window_, 1.0);
    at_ = 0;
    delayAt_ = 0;
    envelope_ = 1.0;
    sum_ = static_cast<double>(window_);
    reduced_ = 0;
    overs_ = 0;
}

// For the frame that enters at step n, the gain that keeps it at the ceiling is w[n]. The held
// gain is the least w of the last window_ frames; the envelope follows it down at once and up
// with the release; the applied gain is the mean of the envelope's last window_ values. Each
// of those window_ values already saw the frame that leaves now (window_ - 1 steps after it
// entered), so the mean is no more than its w: the frame leaves at or under the ceiling.
void PeakLimiter::process(float* samples, std::size_t frames)
{
    const std::size_t latency = window_ - 1;
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels_;
        float peak = 0;
        for (std::size_t c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        overs_ -= wanted_[at_] < 1.0f ? 1 : 0;
        wanted_[at_] = peak > kCeiling ? kCeiling / peak : 1.0f;
        overs_ += wanted_[at_] < 1.0f ? 1 : 0;
        const double held = overs_ == 0 ? 1.0 : *std::min_element(wanted_.begin(), wanted_.end());

        envelope_ = held < envelope_ ? held : held - (held - envelope_) * release_;
        if (held - envelope_ < kUnitySnap && held == 1.0) envelope_ = 1.0;

        reduced_ -= smoothed_[at_] < 1.0 ? 1 : 0;
        sum_ += envelope_ - smoothed_[at_];
        smoothed_[at_] = envelope_;
        reduced_ += envelope_ < 1.0 ? 1 : 0;
        if (reduced_ == 0) sum_ = static_cast<double>(window_); // no drift once back at unity
        at_ = (at_ + 1) % window_;

        const float gain = reduced_ == 0 ? 1.0f : static_cast<float>(sum_ / static_cast<double>(window_));
        for (std::size_t c = 0; c < channels_; ++c) {
            float out = frame[c];
            if (latency > 0) {
                float& slot = delayed_[delayAt_ * channels_ + c];
                std::swap(out, slot);
            }
            // The clamp only catches float rounding at the ceiling.
            frame[c] = std::clamp(out * gain, -kCeiling, kCeiling);
        }
        if (latency > 0) delayAt_ = (delayAt_ + 1) % latency;
    }
}

} // namespace sdl
