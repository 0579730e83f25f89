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

game::RecordUpdate RootViewController::recordFinishedGame(const game::GameResult& result)
{
    game::RecordUpdate update;
    update.previousBest = record_.bestScore;
    if (record_.bestScore < result.score) record_.bestScore = result.score;
    if (record_.maxCombo < result.bestRun) record_.maxCombo = result.bestRun;
    record_.numMatched += result.matches;
    record_.totalPlayCount += 1;
    saveApplicationSettings();
    update.bestScore = record_.bestScore;
    update.gamesFinished = record_.totalPlayCount;
    return update;
}

void RootViewController::saveApplicationSettings()
{
    // A store that cannot be written says so in the log itself.
    PlayerRecordStore::save(record_);
}

} // namespace screens
