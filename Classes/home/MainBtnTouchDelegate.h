#pragma once
// What a main button tile tells the strip that owns it.

class MainBtnTouchDelegate {
public:
    virtual ~MainBtnTouchDelegate() = default;
    // A touch that began on the tile with this index has ended.
    virtual void mainBtnTouchCallback(int index) = 0;
};
