#include "engine/platform/StickDirection.h"

#include <cstdlib>

namespace engine {

namespace {

constexpr double kFullTravel = 32767;

// How far the stick is pushed towards `direction`, 0 when away from it.
double pushTowards(StickDirection::Direction direction, int x, int y) {
    using D = StickDirection::Direction;
    switch (direction) {
    case D::Up: return y < 0 ? -y / kFullTravel : 0;
    case D::Down: return y > 0 ? y / kFullTravel : 0;
    case D::Left: return x < 0 ? -x / kFullTravel : 0;
    case D::Right: return x > 0 ? x / kFullTravel : 0;
    case D::None: return 0;
    }
    return 0;
}

// The direction of the stronger axis, whatever its strength.
StickDirection::Direction strongest(int x, int y) {
    using D = StickDirection::Direction;
    if (x == 0 && y == 0) return D::None;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? D::Left : D::Right;
    return y < 0 ? D::Up : D::Down;
}

}  // namespace

StickDirection::Direction StickDirection::update(int x, int y) {
    const Direction candidate = strongest(x, y);
    const double candidatePush = pushTowards(candidate, x, y);
    const double currentPush = pushTowards(direction_, x, y);
    if (direction_ != Direction::None && currentPush >= kReleaseFraction) {
        // Held: only a clearly stronger push elsewhere takes over.
        if (candidate != direction_ && candidatePush >= kPressFraction && candidatePush > currentPush) {
            direction_ = candidate;
        }
        return direction_;
    }
    direction_ = candidatePush >= kPressFraction ? candidate : Direction::None;
    return direction_;
}

}  // namespace engine
