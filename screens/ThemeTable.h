#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace screens {

// One icon theme: the word its icon pictures are named from, how many icons it has and the
// factor applied to the points of a match.
struct Theme {
    std::string_view baseImageName;
    std::int32_t iconCount;
    double scoreFactor;
};

// The four themes, by index 0 to 3.
namespace ThemeTable {

inline constexpr std::array<Theme, 4> kThemes{{
    {"things", 20, 1.0},
    {"sports", 20, 1.05},
    {"emoticons", 20, 1.1},
    {"halloween", 20, 1.075},
}};

// The theme of an index, or null outside 0 to 3.
inline const Theme* at(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(kThemes.size())) return nullptr;
    return &kThemes[static_cast<std::size_t>(index)];
}

} // namespace ThemeTable

// Games finished that open the themes 1, 2 and 3; theme 0 is always open.
namespace ThemeUnlockTier {

inline constexpr std::array<std::int32_t, 3> kThresholds{15, 30, 50};

// Whether the theme is open after that many games finished.
bool isOpen(std::int32_t themeIndex, std::int32_t gamesFinished);

// Games still to finish before the next tier: 15, 30 or 50 minus the games finished (0 at 50,
// negative above it). Never 0 at 15 or 30, where the next tier is already the target.
std::int32_t gamesToNextTier(std::int32_t gamesFinished);

// The text that announces it: "PlayMoreUnlockLabel" with the count for a count of 1 or more,
// "JustUnlockLabel" at 0, "FullGamePromoLabel" below 0 (localized, default table).
std::string unlockText(std::int32_t count);

} // namespace ThemeUnlockTier

} // namespace screens
