/*
 * Scales a design frame to fit an output, centres it, and maps output pixels back to design
 * points.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int outputW, int outputH, Size design) {
    Letterbox box;
    box.design = design;
    if (outputW <= 0 || outputH <= 0 || design.width <= 0 || design.height <= 0) return box;
    // The smaller ratio fits both sides: 1920 x 1080 on 1280 x 1024 gives 2/3, a 1280 x 720
    // viewport and bars of 152 pixels.
    box.scale = std::min(static_cast<float>(outputW) / design.width, static_cast<float>(outputH) / design.height);
    const int w = std::clamp(static_cast<int>(std::lround(design.width * box.scale)), 1, outputW);
    const int h = std::clamp(static_cast<int>(std::lround(design.height * box.scale)), 1, outputH);
    box.viewport = {(outputW - w) / 2, (outputH - h) / 2, w, h};
    return box;
}

Vec2 Letterbox::toDesign(float pixelX, float pixelY) const {
    // An empty viewport, as fit() leaves for unusable sizes, would mean dividing by zero.
    if (viewport.w <= 0 || viewport.h <= 0) return {};
    const float x = (pixelX - static_cast<float>(viewport.x)) * design.width / static_cast<float>(viewport.w);
    const float y = (pixelY - static_cast<float>(viewport.y)) * design.height / static_cast<float>(viewport.h);
    return {x, design.height - y};
}

}  // namespace engine
