#pragma once
// The payload of "onAndroidKeyUp": the engine key code of the released key.
// A plain value with no base class; the key-up entry owns it and frees it
// when delivery returns, so receivers read it and never keep it.

#include "engine/core/KeyCode.h"

class CustKeyEventData final {
public:
    virtual engine::KeyCode getKeyCode() const { return keyCode_; }
    virtual void setKeyCode(engine::KeyCode keyCode) { keyCode_ = keyCode; }

private:
    engine::KeyCode keyCode_ = engine::KeyCode::KEY_NONE;
};
