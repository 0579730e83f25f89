#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "screens/RootViewController.h"

namespace screens {

void RootViewController::getApplicationSettings()
{
    record_ = PlayerRecord{};
    const PlayerRecordStore::Loaded loaded = PlayerRecordStore::load();
    if (loaded.stored == PlayerRecordStore::Stored::None) {
        saveApplicationSettings();
        return;
    }
    record_ = loaded.record;

    // One load in eight shows the hint balloon, drawn afresh from the present second.
    srandom(static_cast<unsigned>(static_cast<long long>(fnd::timeIntervalSinceReferenceDate())));
    if ((random() & 7) == 0) showSocialDistroBalloon();

    if (loaded.stored == PlayerRecordStore::Stored::Unusable) saveApplicationSettings();
}

void RootViewController::saveApplicationSettings()
{
    // A store that cannot be written says so in the log itself.
    PlayerRecordStore::save(record_);
}

} // namespace screens
