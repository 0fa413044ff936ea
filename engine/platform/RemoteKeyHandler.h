#pragma once
// RemoteKeyHandler: where the notices that the engine's keyboard events do
// not carry go: a key coming back up, and a long press. The launcher connects
// it to its host-bridge key entries. Key codes are Android's (Back 4,
// Menu 82, Up 19, Down 20, Left 21, Right 22, Enter 66, OK 23).

namespace engine {

struct RemoteKeyHandler {
    virtual ~RemoteKeyHandler() = default;
    virtual void keyUp(int androidKeyCode) = 0;
    virtual void longPress() = 0;
};

}  // namespace engine
