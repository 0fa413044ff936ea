#pragma once
// StickDirection: which arrow an analogue stick points at, with a dead zone
// and hysteresis. A direction starts only when its axis passes kPressFraction
// of full travel and is the stronger axis; it holds until that axis falls
// back below kReleaseFraction, or until the other axis passes the press
// threshold and is stronger. So a stick resting near the centre, or one that
// shakes near the threshold, gives no run of presses and releases.
//
//   StickDirection stick;
//   stick.update(30000, 0);   // Right
//   stick.update(12000, 0);   // still Right (above the release threshold)
//   stick.update(5000, 0);    // None

namespace engine {

class StickDirection {
public:
    enum class Direction { None, Up, Down, Left, Right };

    static constexpr double kPressFraction = 0.5;
    static constexpr double kReleaseFraction = 0.3;

    // Axis values as SDL reports them (-32768 to 32767; y grows downwards).
    // Returns the direction after this position.
    Direction update(int x, int y);
    Direction direction() const { return direction_; }

private:
    Direction direction_ = Direction::None;
};

}  // namespace engine
