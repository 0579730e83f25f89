#pragma once

#include "tools/artgen/ImageWriter.h"

namespace artgen {

// Each writes one group of pictures.
void makeThemeIcons(ImageWriter& out);   // things00..19, sports.., emoticons.., halloween..
void makeTileArt(ImageWriter& out);      // tilebg0, tilebg1, tileframe
void makeThemeCards(ImageWriter& out);   // theme0..3, promo2
void makeBanners(ImageWriter& out);      // the *_ad.png cross-promotion banners
void makeAwardArt(ImageWriter& out);     // button00..04, award_incomplete
void makeButtonArt(ImageWriter& out);    // sound_on/off, pause, menu buttons, AppFinder, social login, lock
void makeScreenArt(ImageWriter& out);    // backgrounds, title, balloon, promo, panel
void makeAppIcons(ImageWriter& out);     // icon-16 .. icon-256: the application icon at each size

// Pixel sizes of the application icon: the desktop icon theme's usual sizes.
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};

} // namespace artgen
