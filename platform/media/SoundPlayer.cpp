/*
 * Stores each play with its clock time up to the limit, then only counts.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/foundation/Clock.h"

namespace media {

void SoundRecorder::play(SystemSoundID, const std::string& name)
{
    if (plays_.size() < limit_) plays_.push_back({name, fnd::clock().monotonic()});
    else ++unrecorded_;
}

} // namespace media
