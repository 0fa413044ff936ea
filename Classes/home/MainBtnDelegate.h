#pragma once
// What the main button strip tells the home screen controller.

class MainBtnDelegate {
public:
    virtual ~MainBtnDelegate() = default;
    // A wheel step, or the opening cascade, has finished.
    virtual void mainBtnAnimationEnd() = 0;
    // The main button with this index was touched.
    virtual void mainBtnCallback(int index) = 0;
};
