#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace screens {

// The value an award measures its progress on.
enum class AwardMeasure {
    GamesFinished,  // the record's games finished; each counts as one minute of play
    TotalMatches,   // the record's total matches
    BestScore,      // the record's best score
    BestCombo,      // the record's best combo
    LastPostTime,   // the time of the last social post, 0 when there was none
    CompletedAwards // completed awards among the rows built before this one
};

// One award of the fixed table: its texts and icon, and its rule of progress.
struct AwardEntry {
    int id;
    std::string_view title;
    std::string_view description;
    std::string_view tabletDescription; // empty: the same as on phones
    std::string_view icon;
    AwardMeasure measure;
    int threshold;       // 0: a yes/no award, complete when the value is above 0
    int tabletThreshold; // 0: the same as on phones

    std::string_view descriptionFor(bool tablet) const
    {
        return tablet && !tabletDescription.empty() ? tabletDescription : description;
    }

    // The fraction of progress for a measured value: value / threshold in double precision,
    // or 1 or 0 for a yes/no award. Not clamped; the row clamps it.
    double fraction(std::int64_t value, bool tablet) const
    {
        const int limit = tablet && tabletThreshold != 0 ? tabletThreshold : threshold;
        if (limit == 0) return value > 0 ? 1.0 : 0.0;
        return static_cast<double>(value) / static_cast<double>(limit);
    }
};

inline constexpr std::size_t kAwardCount = 36;

// The 36 awards in id order.
const std::array<AwardEntry, kAwardCount>& awardTable();

} // namespace screens
