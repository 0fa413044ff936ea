#pragma once
// Letterbox: the design frame scaled to fit an output, centred, with bars on
// the two sides that are left over; and the way back from output pixels to
// design coordinates.

#include <SDL.h>

#include "engine/core/Geometry.h"

namespace engine {

struct Letterbox {
    // Fits `design` into an output of outputW x outputH pixels.
    static Letterbox fit(int outputW, int outputH, Size design);

    // Output pixel (origin top-left) to design point (origin lower-left, y
    // up). Points in the bars map outside the design frame.
    Vec2 toDesign(float pixelX, float pixelY) const;

    SDL_Rect viewport{0, 0, 0, 0};  // pixels
    float scale = 1;                // pixels per design unit
    Size design;
};

}  // namespace engine
