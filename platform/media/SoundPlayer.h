#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace media {

// Identifies a created system sound; 0 is a sound that plays nothing.
using SystemSoundID = std::uint32_t;
inline constexpr SystemSoundID kSilentSound = 0;

// What makes system sounds audible. A backend installs one: the headless backend records
// each play, the SDL backend decodes and mixes the files. Called on the main thread only.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // A sound file was created under `id`; `name` is its file name without the extension.
    virtual void prepare(SystemSoundID id, const std::string& name, const std::filesystem::path& file) {}
    // Starts the sound and returns at once (plays overlap).
    virtual void play(SystemSoundID id, const std::string& name) = 0;
    // The sound was disposed; its id is not played again.
    virtual void release(SystemSoundID id) {}
};

// One play as the recorder saw it: the sound's name and the run loop's clock
// (monotonic seconds) at the time.
struct PlayedSound {
    std::string name;
    double time = 0.0;
    bool operator==(const PlayedSound&) const = default;
};

// The default player: plays nothing and remembers every play in order.
class SoundRecorder final : public SoundPlayer {
public:
    void play(SystemSoundID id, const std::string& name) override;
    const std::vector<PlayedSound>& plays() const { return plays_; }
    void clear() { plays_.clear(); }

private:
    std::vector<PlayedSound> plays_;
};

// The installed player; a SoundRecorder until a backend installs another.
SoundPlayer& soundPlayer();
// Installs a player (nullptr: a fresh SoundRecorder) and prepares in it every sound that
// exists at the time.
void setSoundPlayer(std::shared_ptr<SoundPlayer> player);

} // namespace media
