#pragma once
// CoverScaler: a picture scaled to cover a frame and cropped to it, centred,
// as a wallpaper fills a screen of another shape: a tall picture loses its
// top and bottom, a wide one its sides, and nothing is stretched.
//
// Each axis is resampled on its own: by area (each output pixel the average
// of the source pixels it covers) where the picture shrinks, bilinearly
// where it grows.

#include "engine/core/Texture2D.h"

namespace desktop {

class CoverScaler {
public:
    // `width` x `height` pixels; an empty image when either side or the
    // source is empty.
    static engine::Image cover(const engine::Image& source, int width, int height);
};

}  // namespace desktop
