/*
 * Turns a player record into text and back, and keeps it in the user defaults. Saving goes from
 * record to text to sealed value to defaults; loading runs the same path backwards and stops at
 * the first step that fails. The field order is fixed by position alone, so writer and reader must
 * change together.
 */
#include "screens/PlayerRecord.h"

#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/UserDefaults.h"
#include "util/EnDeV.h"
#include "util/TextNumbers.h"

namespace screens {

namespace {

// An empty piece is kept, so the result has one entry more than there are separators: "1||3" gives
// "1", "" and "3", and empty text gives one empty piece. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> pieces(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('|', start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::string PlayerRecord::text() const
{
    std::string out = soundOn ? "1" : "0";
    for (const std::int32_t value : {bestScore, totalPlayCount, numMatched, maxCombo}) {
        out += '|';
        out += std::to_string(value);
    }
    return out;
}

std::optional<PlayerRecord> PlayerRecord::fromText(std::string_view text)
{
    const auto fields = pieces(text);
    // Checked before any indexing, as the reads below go up to fields[4].
    if (fields.size() != 5) return std::nullopt;
    PlayerRecord record;
    record.soundOn = fields[0] == "1";
    record.bestScore = TextNumbers::intValue(fields[1]);
    record.totalPlayCount = TextNumbers::intValue(fields[2]);
    record.numMatched = TextNumbers::intValue(fields[3]);
    record.maxCombo = TextNumbers::intValue(fields[4]);
    return record;
}

namespace PlayerRecordStore {

Loaded load()
{
    const auto stored = fnd::UserDefaults::standard().stringForKey(PlayerRecord::kDefaultsKey);
    if (!stored) return {};
    try {
        if (const auto decoded = EnDeV::deData(*stored)) {
            if (const auto record = PlayerRecord::fromText(*decoded)) return {Stored::Usable, *record};
        }
    } catch (const std::exception&) {
        // A body too short for its positions, or anything else the codec throws: unusable.
    }
    // Reached by a rejected value, a wrong field count and an exception alike.
    return {Stored::Unusable, PlayerRecord{}};
}

bool save(const PlayerRecord& record)
{
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(EnDeV::enData(record.text()), PlayerRecord::kDefaultsKey);
    return defaults.synchronize();
}

} // namespace PlayerRecordStore

} // namespace screens
