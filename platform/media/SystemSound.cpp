/*
 * Keeps a table of live sounds by id and passes their creation, playing and disposal to the
 * installed player. The `createSystemSound` overloads end in `addSound`, or log and return
 * kSilentSound. The table is separate from the player, so a player installed later can be given
 * the sounds that already exist.
 */
#include "platform/media/SystemSound.h"

#include <map>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace media {

namespace {
struct Sound {
    std::string name;
    std::filesystem::path file;
};

struct SoundState {
    std::shared_ptr<SoundPlayer> player = std::make_shared<SoundRecorder>();
    std::map<SystemSoundID, Sound> sounds;
    SystemSoundID nextId = 1;
};

SoundState& state()
{
    static SoundState s;
    return s;
}

SystemSoundID addSound(const std::filesystem::path& file)
{
    auto& s = state();
    const SystemSoundID id = s.nextId++;
    // After the largest id the counter wraps to 0, which is reserved for the silent sound, so it
    // goes on from 1.
    if (s.nextId == kSilentSound) s.nextId = 1;
    Sound sound{file.stem().string(), file};
    s.player->prepare(id, sound.name, sound.file);
    s.sounds.emplace(id, std::move(sound));
    return id;
}
} // namespace

SoundPlayer& soundPlayer() { return *state().player; }

void setSoundPlayer(std::shared_ptr<SoundPlayer> player)
{
    auto& s = state();
    // The old player gets no `release` calls and may be destroyed here, so a reference from
    // `soundPlayer` must not be kept across this call.
    s.player = player ? std::move(player) : std::make_shared<SoundRecorder>();
    for (const auto& [id, sound] : s.sounds) s.player->prepare(id, sound.name, sound.file);
}

SystemSoundID createSystemSound(const std::filesystem::path& file)
{
    std::error_code error;
    // With an error code the check gives false instead of throwing, so a path that cannot be
    // examined counts as missing.
    if (!std::filesystem::is_regular_file(file, error)) {
        fnd::logf("System sound file not found: %s", file.string().c_str());
        return kSilentSound;
    }
    return addSound(file);
}

SystemSoundID createSystemSound(std::string_view resourceName, std::string_view extension)
{
    if (auto file = fnd::Bundle::main().pathForResource(resourceName, extension)) return addSound(*file);
    // A string_view need not end in a zero byte, hence the explicit lengths.
    fnd::logf("System sound resource not found: %.*s.%.*s", static_cast<int>(resourceName.size()), resourceName.data(),
              static_cast<int>(extension.size()), extension.data());
    return kSilentSound;
}

SystemSoundID createSystemSound(const std::optional<std::filesystem::path>& file)
{
    if (!file) {
        fnd::log("System sound resource not found");
        return kSilentSound;
    }
    return createSystemSound(*file);
}

void playSystemSound(SystemSoundID id)
{
    auto& s = state();
    auto it = s.sounds.find(id);
    // kSilentSound is never a key of the table, so it ends here too.
    if (it == s.sounds.end()) return;
    s.player->play(id, it->second.name);
}

void disposeSystemSound(SystemSoundID id)
{
    auto& s = state();
    // The erase count lets a second disposal pass without another `release`.
    if (s.sounds.erase(id) > 0) s.player->release(id);
}

std::size_t liveSystemSoundCount() { return state().sounds.size(); }

} // namespace media
