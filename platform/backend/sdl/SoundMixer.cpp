/*
 * Keeps a list of voices, each a shared sample buffer with a read position, and adds them up
 * whenever mix is called. start and stopAll change the list from outside, while mix advances and
 * prunes it.
 */
#include "platform/backend/sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {
std::size_t framesOf(double seconds, int rate) { return static_cast<std::size_t>(std::lround(seconds * std::max(1, rate))); }
} // namespace

SoundMixer::SoundMixer(int channels, std::size_t maxVoices, int rate)
    : channels_(std::max(1, channels)),
      maxVoices_(std::max<std::size_t>(1, maxVoices)),
      limiter_(channels_, framesOf(kLookAheadSeconds, rate), framesOf(kReleaseSeconds, rate))
{
    voices_.reserve(maxVoices_);
}

void SoundMixer::start(Samples samples)
{
    if (!samples || samples->empty()) return;
    std::lock_guard lock(mutex_);
    // Making room first keeps the list within the capacity reserved in the constructor, so adding
    // a voice never reallocates.
    if (voices_.size() >= maxVoices_) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0});
}

void SoundMixer::stopAll()
{
    std::lock_guard lock(mutex_);
    voices_.clear();
    limiter_.reset();
}

void SoundMixer::mix(float* out, std::size_t frames)
{
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    std::fill(out, out + count, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (auto& voice : voices_) {
            const auto& samples = *voice.samples;
            // Cannot wrap round: finished voices are erased after each mix, and empty sounds never
            // start.
            const std::size_t n = std::min(count, samples.size() - voice.position);
            const float* in = samples.data() + voice.position;
            for (std::size_t i = 0; i < n; ++i) out[i] += in[i];
            voice.position += n;
        }
        std::erase_if(voices_, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
        // Runs even with no voice left, so the delayed end of the last sound still comes out.
        limiter_.process(out, frames);
    }
}

std::size_t SoundMixer::playingCount() const
{
    std::lock_guard lock(mutex_);
    return voices_.size();
}

} // namespace sdl
