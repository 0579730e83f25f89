#include "platform/media/SoundPlayer.h"

#include "platform/foundation/Clock.h"

namespace media {

void SoundRecorder::play(SystemSoundID, const std::string& name)
{
    plays_.push_back({name, fnd::clock().monotonic()});
}

} // namespace media
