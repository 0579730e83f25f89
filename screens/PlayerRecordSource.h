#pragma once

#include "screens/PlayerRecord.h"

namespace screens {

// The player record as the menu holds it now, for the screens that show its counts. Main
// thread only.
class PlayerRecordSource {
public:
    virtual ~PlayerRecordSource() = default;
    virtual const PlayerRecord& playerRecord() const = 0;
};

} // namespace screens
