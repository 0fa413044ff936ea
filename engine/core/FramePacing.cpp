/*
 * Limits a frame's step: a planned wait of 0.5 plus 0.1 turns 0.9 into 0.6.
 */
#include "engine/core/FramePacing.h"

#include <algorithm>

namespace engine {

double FramePacing::step(double elapsed, double plannedWait, double maxFrameDt) {
    const double limit = plannedWait >= 0 ? plannedWait + maxFrameDt : maxFrameDt;
    return std::clamp(elapsed, 0.0, limit);
}

}  // namespace engine
