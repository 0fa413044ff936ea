/*
 * Turns SDL's game-controller events into key changes for a remote control. A poll makes SDL read
 * the pads and queue events; the caller then passes those events to handle(), which opens or
 * closes pads and appends key-downs and key-ups to the caller's list. Each pad keeps the buttons
 * and stick direction it has reported as down, which filters out repeats and lets every held key
 * be released when the pad goes or the caller asks. Events for a pad that is not open are ignored.
 */
#include "engine/platform/GamepadInput.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// The stick borrows the D-pad's entries in RemoteKeyMap, so both give the same keys. The centre
// gives no key.
std::optional<RemoteKey> stickKey(StickDirection::Direction direction) {
    using D = StickDirection::Direction;
    switch (direction) {
    case D::Up: return RemoteKeyMap::forControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
    case D::Down: return RemoteKeyMap::forControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    case D::Left: return RemoteKeyMap::forControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    case D::Right: return RemoteKeyMap::forControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    case D::None: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

GamepadInput::~GamepadInput() {
    // Controllers are closed while the subsystem that owns them is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::start(std::string* error) {
    if (started_) return true;
    // poll() reads the pads; SDL's own reading would keep its event wait
    // from ever sleeping.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("SDL game controllers: ") + SDL_GetError();
        return false;
    }
    // Pads already plugged in are announced as added on the next poll.
    started_ = true;
    return true;
}

void GamepadInput::poll(double now) {
    // Skips both a poll that is not yet due (positive) and one before start() (negative).
    if (secondsUntilPoll(now) != 0) return;
    lastPoll_ = now;
    SDL_GameControllerUpdate();
}

double GamepadInput::secondsUntilPoll(double now) const {
    if (!started_) return -1;
    const double interval = pads_.empty() ? kHotplugPollSeconds : kPollSeconds;
    // With no pad and a last poll at 10.0, a call at 10.2 gives 0.3 seconds left. With a pad open
    // the interval is 1/30, so the same call gives 0. The very low initial lastPoll_ makes the
    // first poll due at once.
    const double left = lastPoll_ + interval - now;
    return left > 0 ? left : 0;
}

bool GamepadInput::handle(const SDL_Event& event, std::vector<Change>& changes) {
    switch (event.type) {
    // For an added device SDL's `which` is a device index; for a removed one, as in the button and
    // axis events, it is the instance id that keys pads_.
    case SDL_CONTROLLERDEVICEADDED: added(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: removed(event.cdevice.which, changes); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: button(event.cbutton, changes); return true;
    case SDL_CONTROLLERAXISMOTION: axis(event.caxis, changes); return true;
    default: return false;
    }
}

void GamepadInput::added(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL counts opens of the same controller, so opening a pad twice would leave one open after
    // the single close in removed().
    if (id < 0 || pads_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        LUMO_LOGW("GamepadInput: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    LUMO_LOGI("GamepadInput: %s connected", name ? name : "a game controller");
    pads_[id].controller = controller;
}

void GamepadInput::removed(SDL_JoystickID id, std::vector<Change>& changes) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    // The key-ups go out before the erase, which destroys the record of what is held.
    release(id, pad, changes);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(it);
    LUMO_LOGI("GamepadInput: a game controller was disconnected");
}

void GamepadInput::releaseAll(std::vector<Change>& changes) {
    for (auto& [id, pad] : pads_) release(id, pad, changes);
}

void GamepadInput::release(SDL_JoystickID id, Pad& pad, std::vector<Change>& changes) {
    for (int b : pad.buttonsDown) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        // The dereference holds because button() stores a code only after the map has given it a
        // key.
        changes.push_back({id, b, *RemoteKeyMap::forControllerButton(button), false,
                           RemoteKeyMap::controllerButtonHasLongPress(button), RemoteKeyMap::repeats(button)});
    }
    // With the set emptied, the real button-up that may follow finds nothing to erase and reports
    // no second key-up.
    pad.buttonsDown.clear();
    if (auto key = stickKey(pad.stick.direction())) changes.push_back({id, kLeftStick, *key, false, false, true});
    // The stick counts again from the centre: a push still held must pass
    // the press threshold anew.
    pad.stick = StickDirection();
    pad.stickX = pad.stickY = 0;
}

void GamepadInput::button(const SDL_ControllerButtonEvent& event, std::vector<Change>& changes) {
    auto it = pads_.find(event.which);
    if (it == pads_.end()) return;
    const auto button = static_cast<SDL_GameControllerButton>(event.button);
    const std::optional<RemoteKey> key = RemoteKeyMap::forControllerButton(button);
    if (!key) return;
    const bool down = event.state == SDL_PRESSED;
    std::set<int>& buttonsDown = it->second.buttonsDown;
    // A second down or a stray up changes nothing.
    if (down ? !buttonsDown.insert(event.button).second : buttonsDown.erase(event.button) == 0) return;
    changes.push_back({event.which, event.button, *key, down, RemoteKeyMap::controllerButtonHasLongPress(button),
                       RemoteKeyMap::repeats(button)});
}

void GamepadInput::axis(const SDL_ControllerAxisEvent& event, std::vector<Change>& changes) {
    auto it = pads_.find(event.which);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // An axis event carries one axis only, so the other's last value is kept and the direction
        // is worked out from both.
        pad.stickX = event.value;
    } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad.stickY = event.value;
    } else {
        return;
    }
    const StickDirection::Direction before = pad.stick.direction();
    const StickDirection::Direction after = pad.stick.update(pad.stickX, pad.stickY);
    if (after == before) return;
    // The old key goes up before the new one goes down. Moving straight from Up to Right appends
    // Up released, then Right pressed; from the centre only the press is added.
    if (auto key = stickKey(before)) changes.push_back({event.which, kLeftStick, *key, false, false, true});
    if (auto key = stickKey(after)) changes.push_back({event.which, kLeftStick, *key, true, false, true});
}

}  // namespace engine
