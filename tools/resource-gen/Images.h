#pragma once
// Every image of the package, one drawing function each. main.cpp lists the
// file name, pixel size and format of each; the sizes follow how the screens
// use the image (drawn 1:1, scaled to a width, tinted, or nine-sliced).

#include <functional>

#include "tools/resource-gen/Draw.h"

namespace resgen {

// ---- Icons: white glyphs on transparent, drawn over tinted discs ----
// The glyph fills the middle 44 % of the canvas, inside the disc it sits on.
void iconBack(Canvas& c);
void iconSetting(Canvas& c);
void iconAll(Canvas& c);
void iconStore(Canvas& c);
void iconLive(Canvas& c);
void iconVod(Canvas& c);
void iconWifi(Canvas& c);
void iconWallpaper(Canvas& c);
void iconRunning(Canvas& c);
void iconUpdate(Canvas& c);
void iconAbout(Canvas& c);
void iconDelete(Canvas& c);

// ---- Small status and row icons, drawn 1:1 ----
// Wi-Fi fan with `lit` of three arcs lit (0 to 3); `crossed` marks it off.
std::function<void(Canvas&)> wifiFan(int lit, bool crossed = false);
void wiredNetwork(Canvas& c);
void rowArrowRight(Canvas& c);
void rowLock(Canvas& c);
void rowCheck(Canvas& c);

// ---- Discs, rings and shadows of the round buttons ----
void whiteDisc(Canvas& c);  // tinted to the exact button colour
void discShadow(Canvas& c);
void plainButtonDisc(Canvas& c);  // an unfocused, untinted button
void progressRing(Canvas& c);

// ---- Panels, frames and nine-slice boxes ----
void toastBox(Canvas& c);
void focusFrame(Canvas& c);
void editBox(Canvas& c);
void dialogPanel(Canvas& c);
void dialogOptionMarker(Canvas& c);
void bottomBar(Canvas& c);
void wallpaperFocus(Canvas& c);
void defaultWallpaperBadge(Canvas& c);
void switchMask(Canvas& c);
void switchOn(Canvas& c);
void switchOff(Canvas& c);
void switchThumb(Canvas& c);

// ---- Pictures ----
void homeWallpaper(Canvas& c);
void homeWallpaperBlurred(Canvas& c);  // the real blur of homeWallpaper
void logoBackground(Canvas& c);
void logoMark(Canvas& c);
void hubLogo(Canvas& c);
void appIconFallback(Canvas& c);
void wallpaperThumbnailDefault(Canvas& c);
void aboutQrCode(Canvas& c);

}  // namespace resgen
