/*
 * Copies the chosen theme's values out of the theme table for the game to read, and derives the
 * unlock count and text from the number of games finished.
 */
#include "screens/RootViewController.h"
#include "screens/ThemeTable.h"

namespace screens {

void RootViewController::setThemeIdx(std::int32_t index)
{
    const Theme* theme = ThemeTable::at(index);
    // Leaves before any field is written, so the three values always belong to one theme.
    if (!theme) return;
    baseThemeImgName_ = std::string(theme->baseImageName);
    numThemeIcons_ = theme->iconCount;
    themeMultiplier_ = theme->scoreFactor;
}

std::int32_t RootViewController::getPlayMoreUnlockCount() const
{
    return ThemeUnlockTier::gamesToNextTier(record_.totalPlayCount);
}

std::string RootViewController::getPlayMoreUnlockText() const
{
    return ThemeUnlockTier::unlockText(getPlayMoreUnlockCount());
}

} // namespace screens
