#pragma once
// GamepadInput: game controllers as the remote control, with hot-plugging.
//
//   D-pad, left stick -> Up / Down / Left / Right (held: repeated)
//   A                 -> OK   (held 0.8 s: long press)
//   B                 -> Back
//   Start             -> Menu (held 0.8 s: long press)
//   Y                 -> Menu
//
// Controllers plugged in before start() or while running are opened when SDL
// announces them; one unplugged while a button is down has that key released
// first, so no key stays down. The left stick points at an arrow through
// StickDirection's dead zone and hysteresis. Any controller SDL knows a
// mapping for works (most USB and Bluetooth pads; more through
// SDL_GameControllerAddMapping or the SDL_GAMECONTROLLERCONFIG variable).
//
// This class only tells what changed; RemoteInput turns the changes into
// the engine's key events, key-ups, repeats and long presses, exactly as for
// the keyboard. UI thread.
//
// Pads are read by poll(): every kPollSeconds while one is plugged in
// (quicker than a person notices), every kHotplugPollSeconds otherwise to
// notice one arriving. SDL would read them itself whenever it waits for
// events, waking every millisecond to do so, which costs an idle home screen
// about 2% of a core (bench/gamepad_idle_cpu).

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/RemoteKeyMap.h"
#include "engine/platform/StickDirection.h"

namespace engine {

class GamepadInput {
public:
    // The control code of the left stick (buttons use SDL's button numbers).
    static constexpr int kLeftStick = 1000;

    // A remote key going down or up on one controller.
    struct Change {
        SDL_JoystickID pad;
        int control;  // an SDL_GameControllerButton, or kLeftStick
        RemoteKey key;
        bool down;
        bool longPress;  // reports a long press when held (A, Start)
        bool repeats;    // repeats while held (the arrows)
    };

    GamepadInput() = default;
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Starts SDL's game-controller support; false, with the reason in
    // `error` when given, when it cannot.
    bool start(std::string* error = nullptr);
    bool started() const { return started_; }

    static constexpr double kPollSeconds = 1.0 / 30;
    static constexpr double kHotplugPollSeconds = 0.5;

    // Reads the pads when their time has come; what they did arrives as SDL
    // events. `now` is in seconds.
    void poll(double now);
    // Seconds until poll() has something to do; negative before start().
    double secondsUntilPoll(double now) const;

    // True when `event` was a game-controller event; the key changes it
    // caused are appended to `changes`.
    bool handle(const SDL_Event& event, std::vector<Change>& changes);
    size_t padCount() const { return pads_.size(); }
    // Releases every button and stick direction that is down, appending the
    // key-ups to `changes` (the window lost the focus: SDL sends it no pad
    // presses then, and the keys count as up until pressed again).
    void releaseAll(std::vector<Change>& changes);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<int> buttonsDown;  // mapped buttons that are down
        StickDirection stick;
        int stickX = 0;
        int stickY = 0;
    };

    void added(int deviceIndex);
    void removed(SDL_JoystickID id, std::vector<Change>& changes);
    static void release(SDL_JoystickID id, Pad& pad, std::vector<Change>& changes);
    void button(const SDL_ControllerButtonEvent& event, std::vector<Change>& changes);
    void axis(const SDL_ControllerAxisEvent& event, std::vector<Change>& changes);

    std::map<SDL_JoystickID, Pad> pads_;
    bool started_ = false;
    double lastPoll_ = -1e9;
};

}  // namespace engine
