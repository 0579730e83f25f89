#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screens {

// What the game remembers about the player between runs, in the order the fields are stored.
// The stored form is the record text ("1|900|17|611|5": sound "1" or "0", then the four counts
// in decimal) sealed by the record codec, under the user-defaults key "settings".
struct PlayerRecord {
    static constexpr const char* kDefaultsKey = "settings";

    bool soundOn = true;
    std::int32_t bestScore = 0;
    std::int32_t totalPlayCount = 0;
    std::int32_t numMatched = 0;
    std::int32_t maxCombo = 0;

    bool operator==(const PlayerRecord&) const = default;

    // The five fields joined by "|".
    std::string text() const;
    // The fields of a record text: none unless it splits at "|" into exactly five pieces. The
    // first piece is sound on only when it is exactly "1"; the counts are read as the leading
    // whole number of their piece (0 when there is none, clipped to the 32-bit range).
    static std::optional<PlayerRecord> fromText(std::string_view text);
};

// The record in the user defaults.
namespace PlayerRecordStore {

enum class Stored {
    None,     // nothing under the key
    Usable,   // a value that decodes into five fields
    Unusable, // a value the codec rejects, or that does not give five fields
};

struct Loaded {
    Stored stored = Stored::None;
    PlayerRecord record; // the defaults unless the stored value was usable
};

// Reads the user defaults. Nothing of a partly read record survives a failure.
Loaded load();
// Seals the record text, stores it under the key and writes the user defaults at once.
// Answers whether the file was written.
bool save(const PlayerRecord& record);

} // namespace PlayerRecordStore

} // namespace screens
