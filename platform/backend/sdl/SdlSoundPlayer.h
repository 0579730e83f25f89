#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SoundDecoder.h"
#include "platform/backend/sdl/SoundMixer.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/media/SoundPlayer.h"

namespace sdl {

// The system sounds through one SDL audio device: each file is decoded once when its sound is
// created, and a play adds it to the mixer at once (plays overlap). Without an audio device, or
// for a file that cannot be decoded, sounds are silent after one log line (ALSA's own messages
// are dropped). SDL's audio thread
// wakes for every buffer even in silence, so the device is closed after a few quiet seconds
// and opened again by the next play.
class SdlSoundPlayer final : public media::SoundPlayer {
public:
    // Opens the default audio device (44100 Hz stereo floats; SDL converts for the device).
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    // Whether sounds can be heard (an audio device opened).
    bool hasDevice() const { return available_; }
    // Whether the device is open now.
    bool isDeviceOpen() const { return device_ != 0; }
    // Seconds of silence after which the device closes.
    static constexpr double kQuietClose = 3.0;
    const AudioFormat& format() const { return format_; }

    void prepare(media::SystemSoundID id, const std::string& name, const std::filesystem::path& file) override;
    void play(media::SystemSoundID id, const std::string& name) override;
    void release(media::SystemSoundID id) override;

    // Sounds playing now (tests).
    std::size_t playingCount() const { return mixer_.playingCount(); }

private:
    static void feed(void* self, std::uint8_t* stream, int length);
    bool openDevice();
    void closeDevice();
    void closeWhenQuietAfter(double seconds);

    AudioFormat format_;
    SoundMixer mixer_;
    std::uint32_t device_ = 0;
    bool audioInitialised_ = false;
    bool available_ = false;
    bool reopenFailed_ = false; // logged since the device last opened
    // The pending close on the main run loop.
    fnd::DelayedCall quietClose_;
    // Decoded once per file; null for a file that could not be decoded.
    std::map<std::filesystem::path, SoundMixer::Samples> decoded_;
    std::map<media::SystemSoundID, SoundMixer::Samples> sounds_;
};

} // namespace sdl
