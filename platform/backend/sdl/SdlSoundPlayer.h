#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/sdl/SoundDecoder.h"
#include "platform/backend/sdl/SoundDevices.h"
#include "platform/backend/sdl/SoundMixer.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/media/SoundPlayer.h"

namespace sdl {

// The system sounds through one SDL audio device. SDL's audio subsystem starts with the first
// play and stops again when the device closes after a few quiet seconds: its threads (the
// device's, which wakes for every buffer even in silence, and the driver's hot-plug watch,
// which wakes ten times a second) then no longer run, and the next play starts it anew. Each
// file is decoded once, at its first play; a play adds it to the mixer at once (plays overlap).
// Without an audio device, or for a file that cannot be decoded, sounds are silent after one
// log line (ALSA's own messages are dropped); a device that appears later is found by a play.
class SdlSoundPlayer final : public media::SoundPlayer {
public:
    // `devicesSignature` tells when the machine's sound devices may have changed (see
    // SoundDevices.h); after a failed start SDL is asked again only then, or once a minute.
    explicit SdlSoundPlayer(std::function<std::string()> devicesSignature = soundDevicesSignature);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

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
    // Waits until a close that is under way has ended (tests).
    void finishClosing();
    // Stops every sound and closes the device now: a suspended application makes no sound, and
    // the quiet close cannot run while the run loop is suspended. The next play starts anew.
    void silence() { stopAudio(); }

private:
    static void feed(void* self, std::uint8_t* stream, int length);
    // Starts SDL's audio and opens the default device (44100 Hz stereo floats; SDL converts
    // for the device), unless it is open already.
    bool startAudio();
    // Closes the device and stops SDL's audio on a worker thread: SDL waits there for the
    // device to drain and for its hot-plug thread to end, a tenth of a second or more.
    void stopAudio();
    // Closes `device` (0: none) and stops SDL's audio on the worker thread.
    void stopAudioAsync(std::uint32_t device);
    void closeWhenQuietAfter(double seconds);
    // After a failed start: whether SDL is to be asked again now.
    bool probeDue(double now) const;
    SoundMixer::Samples samplesOf(const std::filesystem::path& file);

    AudioFormat format_;
    SoundMixer mixer_;
    std::uint32_t device_ = 0;
    bool everOpened_ = false;
    bool startFailed_ = false; // logged since the device last opened
    double retryAt_ = 0.0;     // monotonic time of the next try after a failed start
    double retryWait_ = 0.0;   // seconds from a failed start to the next try
    static constexpr double kLongestRetryWait = 60.0;
    std::function<std::string()> devicesSignature_;
    std::string failedSignature_; // the devices' signature as the last failed start began
    double failedAt_ = 0.0;       // monotonic time of that start
    // Runs stopAudio's SDL calls; joined before any other SDL audio call.
    std::thread closer_;
    // The pending close on the main run loop.
    fnd::DelayedCall quietClose_;
    std::map<media::SystemSoundID, std::filesystem::path> files_;
    // Decoded once per file; null for a file that could not be decoded.
    std::map<std::filesystem::path, SoundMixer::Samples> decoded_;
};

} // namespace sdl
