/*
 * Plays decoded sounds through one SDL audio device that is open only around plays. A play finds
 * the file registered for its id, takes its samples from the cache or decodes them, opens the
 * device if needed, hands the samples to the mixer and sets the quiet close anew; SDL's callback
 * then pulls mixed frames out. Devices are closed on a worker thread, which must be joined before
 * SDL audio is started or stopped again.
 */
#include "platform/backend/sdl/SdlSoundPlayer.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "platform/backend/sdl/AlsaMessages.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace sdl {

SdlSoundPlayer::SdlSoundPlayer(std::function<std::string()> devicesSignature)
    : mixer_(format_.channels, 16, format_.rate), devicesSignature_(std::move(devicesSignature))
{
    dropAlsaMessages();
}

SdlSoundPlayer::~SdlSoundPlayer()
{
    // The pending close captures this, so it is cancelled first. The device is then closed on this
    // thread, so the callback has ended before the mixer is destroyed.
    quietClose_.cancel();
    finishClosing();
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlSoundPlayer::finishClosing()
{
    if (closer_.joinable()) closer_.join();
}

bool SdlSoundPlayer::startAudio()
{
    if (device_ != 0) return true;
    finishClosing();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format_.rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(format_.channels);
    wanted.samples = 1024;
    wanted.callback = &SdlSoundPlayer::feed;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our format to the device's.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // SDL keeps its error text per thread, so the worker's calls do not replace the message that
    // play logs.
    if (device_ == 0) {
        // SDL's hot-plug watch would go on waking for a device that is not there.
        stopAudioAsync(0);
        return false;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundPlayer::stopAudio()
{
    if (device_ == 0) return;
    stopAudioAsync(device_);
    device_ = 0;
    mixer_.stopAll();
}

void SdlSoundPlayer::stopAudioAsync(std::uint32_t device)
{
    // Assigning to a thread that is still joinable would end the program.
    finishClosing();
    closer_ = std::thread([device] {
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
}

void SdlSoundPlayer::closeWhenQuietAfter(double seconds)
{
    quietClose_.cancel();
    quietClose_ = fnd::RunLoop::main().performAfter(seconds, nullptr, [this] {
        // A later, shorter play moves the check forward: a 1 s sound started with a 10 s one
        // checks after 4 s, finds the long one playing and looks again every 3 s.
        if (mixer_.playingCount() == 0) stopAudio();
        else closeWhenQuietAfter(kQuietClose);
    });
}

bool SdlSoundPlayer::probeDue(double now) const
{
    // After a first failure at 100 s, nothing is tried before 103 s; until 160 s only a changed
    // signature allows a try, then any play does.
    if (now < retryAt_) return false;
    return now - failedAt_ >= kLongestRetryWait || devicesSignature_() != failedSignature_;
}

void SdlSoundPlayer::feed(void* self, std::uint8_t* stream, int length)
{
    auto& player = *static_cast<SdlSoundPlayer*>(self);
    // The length is in bytes: 8192 bytes of stereo floats are 8192 / (4 * 2) = 1024 frames.
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(player.format_.channels));
    player.mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

SoundMixer::Samples SdlSoundPlayer::samplesOf(const std::filesystem::path& file)
{
    auto known = decoded_.find(file);
    if (known == decoded_.end()) {
        auto sound = decodeSoundFile(file, format_);
        SoundMixer::Samples samples;
        if (sound.ok()) samples = std::make_shared<const std::vector<float>>(std::move(sound.samples));
        else fnd::logf("Sound %s cannot be decoded, it stays silent: %s", file.c_str(), sound.error.c_str());
        // A failed decode is stored too, as null, so it is neither retried nor logged again.
        known = decoded_.emplace(file, std::move(samples)).first;
    }
    return known->second;
}

void SdlSoundPlayer::prepare(media::SystemSoundID id, const std::string&, const std::filesystem::path& file)
{
    files_[id] = file;
}

void SdlSoundPlayer::play(media::SystemSoundID id, const std::string&)
{
    auto it = files_.find(id);
    if (it == files_.end()) return;
    const auto samples = samplesOf(it->second);
    if (!samples) return;
    if (device_ == 0) {
        // Without a device, SDL is asked again after a quiet spell if the machine's sound
        // devices have changed meanwhile (each further failure doubles that spell), and once a
        // minute in any case: a failed start costs milliseconds, spent for nothing on a
        // machine without sound.
        const double now = fnd::clock().monotonic();
        if (startFailed_ && !probeDue(now)) return;
        // Read before the attempt, so a device that appears during it still counts as a change
        // later.
        const std::string signature = devicesSignature_();
        if (!startAudio()) {
            // No device, or it went away: silent, and said once until it opens again.
            if (!startFailed_) {
                if (everOpened_) fnd::logf("The audio device cannot be opened again, sounds are silent: %s", SDL_GetError());
                else fnd::logf("No audio device, sounds are silent: %s", SDL_GetError());
            }
            // Waits run 3, 6, 12, 24, 48, then 60 s. This needs startFailed_ as the previous
            // attempt left it.
            retryWait_ = startFailed_ ? std::min(retryWait_ * 2, kLongestRetryWait) : kQuietClose;
            startFailed_ = true;
            retryAt_ = now + retryWait_;
            failedSignature_ = signature;
            failedAt_ = now;
            return;
        }
        everOpened_ = true;
        startFailed_ = false;
    }
    mixer_.start(samples);
    // Samples are interleaved: 88200 floats at 44100 Hz stereo last 1 s, so the check comes after
    // 4 s.
    const double seconds = static_cast<double>(samples->size()) / (format_.rate * format_.channels);
    closeWhenQuietAfter(seconds + kQuietClose);
}

// The decoded samples stay cached by path, so preparing the same file again costs no decoding.
void SdlSoundPlayer::release(media::SystemSoundID id) { files_.erase(id); }

} // namespace sdl
