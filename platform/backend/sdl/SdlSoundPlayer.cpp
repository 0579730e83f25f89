#include "platform/backend/sdl/SdlSoundPlayer.h"

#include <SDL.h>

#include "platform/backend/sdl/AlsaMessages.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace sdl {

SdlSoundPlayer::SdlSoundPlayer() : mixer_(format_.channels, 16, format_.rate)
{
    dropAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fnd::logf("No audio device, sounds are silent: %s", SDL_GetError());
        return;
    }
    audioInitialised_ = true;
    available_ = openDevice();
    if (!available_) {
        fnd::logf("No audio device, sounds are silent: %s", SDL_GetError());
        return;
    }
    closeWhenQuietAfter(kQuietClose);
}

SdlSoundPlayer::~SdlSoundPlayer()
{
    quietClose_.cancel();
    closeDevice();
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::openDevice()
{
    if (device_ != 0) return true;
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
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundPlayer::closeDevice()
{
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.stopAll();
}

void SdlSoundPlayer::closeWhenQuietAfter(double seconds)
{
    quietClose_.cancel();
    quietClose_ = fnd::RunLoop::main().performAfter(seconds, nullptr, [this] {
        if (mixer_.playingCount() == 0) closeDevice();
        else closeWhenQuietAfter(kQuietClose);
    });
}

void SdlSoundPlayer::feed(void* self, std::uint8_t* stream, int length)
{
    auto& player = *static_cast<SdlSoundPlayer*>(self);
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(player.format_.channels));
    player.mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

void SdlSoundPlayer::prepare(media::SystemSoundID id, const std::string& name, const std::filesystem::path& file)
{
    if (!hasDevice()) return;
    auto known = decoded_.find(file);
    if (known == decoded_.end()) {
        auto sound = decodeSoundFile(file, format_);
        SoundMixer::Samples samples;
        if (sound.ok()) samples = std::make_shared<const std::vector<float>>(std::move(sound.samples));
        else fnd::logf("Sound %s cannot be decoded, it stays silent: %s", file.c_str(), sound.error.c_str());
        known = decoded_.emplace(file, std::move(samples)).first;
    }
    if (known->second) sounds_[id] = known->second;
}

void SdlSoundPlayer::play(media::SystemSoundID id, const std::string&)
{
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second) return;
    if (!openDevice()) {
        // The device went away: silent, as without one, and said once until it opens again.
        if (!reopenFailed_) fnd::logf("The audio device cannot be opened again, sounds are silent: %s", SDL_GetError());
        reopenFailed_ = true;
        return;
    }
    reopenFailed_ = false;
    mixer_.start(it->second);
    const double seconds = static_cast<double>(it->second->size()) / (format_.rate * format_.channels);
    closeWhenQuietAfter(seconds + kQuietClose);
}

void SdlSoundPlayer::release(media::SystemSoundID id) { sounds_.erase(id); }

} // namespace sdl
