#pragma once
// The demo box's wallpapers (host/desktop/demo/wallpapers/): full-HD
// pictures made of gradients and shapes, one drawing function each. Each
// draws on any canvas size, in proportion; the table in main.cpp gives the
// file names (which the box turns into titles).

#include "tools/resource-gen/Draw.h"

namespace resgen {

void wallpaperMountainDawn(Canvas& c);
void wallpaperNightCity(Canvas& c);
void wallpaperOceanSunset(Canvas& c);
void wallpaperAurora(Canvas& c);
void wallpaperDesertDunes(Canvas& c);
void wallpaperForestLake(Canvas& c);
void wallpaperBokehLights(Canvas& c);
void wallpaperLowPoly(Canvas& c);
void wallpaperPastelWaves(Canvas& c);
void wallpaperStarryHills(Canvas& c);
void wallpaperAutumnFields(Canvas& c);
void wallpaperSunRings(Canvas& c);
void wallpaperSnowyPeaks(Canvas& c);
void wallpaperCoralReef(Canvas& c);

}  // namespace resgen
