#pragma once

#include <cstddef>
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

// The default player: plays nothing and remembers the plays in order, the first `limit` of
// them since the last `clear`; later ones are only counted, so a long run cannot grow without end.
class SoundRecorder final : public SoundPlayer {
public:
    static constexpr std::size_t kDefaultLimit = 100'000;

    explicit SoundRecorder(std::size_t limit = kDefaultLimit) : limit_(limit) {}
    void play(SystemSoundID id, const std::string& name) override;
    const std::vector<PlayedSound>& plays() const { return plays_; }
    // Plays since the last `clear` that did not fit under the limit.
    std::size_t unrecorded() const { return unrecorded_; }
    std::size_t limit() const { return limit_; }
    void clear()
    {
        plays_.clear();
        unrecorded_ = 0;
    }

private:
    std::size_t limit_;
    std::vector<PlayedSound> plays_;
    std::size_t unrecorded_ = 0;
};

// The installed player; a SoundRecorder until a backend installs another.
SoundPlayer& soundPlayer();
// Installs a player (nullptr: a fresh SoundRecorder) and prepares in it every sound that
// exists at the time.
void setSoundPlayer(std::shared_ptr<SoundPlayer> player);

} // namespace media
