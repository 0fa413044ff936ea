#pragma once
// ApplicaitonBottomMenuLayer: the action menu bar along the bottom of the
// screen, opened by the application grid for the focused application.
//
// Four square coloured entries side by side: uninstall, make it the live-TV
// button's app, make it the video button's app, close. Left and Right move the
// focus between them, wrapping around at both ends; OK performs the focused
// entry, after which the grid removes the bar. While the opening animation
// runs (the start flag) Left, Right and OK are ignored.

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class AppInfoData;
class ApplicationMenuItemLayer;

enum APPLICATION_MENU_ITEM_TYPE {
    MENU_ITEM_UNLOAD = 0,
    MENU_ITEM_SET_TV = 1,
    MENU_ITEM_SET_MOVE = 2,
    MENU_ITEM_PACK_UP = 3,
};

class ApplicaitonBottomMenuLayer : public engine::Layer {
public:
    static constexpr float kHeight = 270;
    static constexpr float kEntryPitch = 180;
    static constexpr float kEntryY = 88;

    ApplicaitonBottomMenuLayer();
    ~ApplicaitonBottomMenuLayer() override;
    static ApplicaitonBottomMenuLayer* create();
    // Content size (window width, 270) and the bar's background.
    bool init() override;
    const char* getTypeName() const override { return "ApplicaitonBottomMenuLayer"; }

    virtual int getTotoalBtnCount() const;
    virtual void setTotoalBtnCount(int count);
    virtual int getCurBtnCount() const;
    virtual void setCurBtnCount(int index);
    // True while the opening animation runs; blocks Left, Right and OK.
    virtual bool getStartFlag() const;
    virtual void setStartFlag(bool on);
    // The application acted on; not owned (it belongs to the grid's list).
    virtual AppInfoData* getAppInfoData() const;
    virtual void setAppInfoData(AppInfoData* app);

    // Builds the entries for the application, all hidden, focus on entry 0.
    // full: the four entries; otherwise only uninstall and close.
    void showMenuView(bool full, AppInfoData* app);
    // Focuses the first entry with a pop and nudges the second.
    void showStartAnimation();
    // Shows or hides every entry.
    void setMenuItemVisible(bool visible);

    void leftArrowOper();
    void rightArrowOper();
    // Performs the focused entry: uninstall request, "main.btn.tv.action" or
    // "main.btn.move.action" with the record, or nothing for close.
    void enterArrowOper();

    // The entry colour of a type; (244, 71, 37) for an unknown value.
    static engine::Color3B getColorByIndex(APPLICATION_MENU_ITEM_TYPE type);

    // ---- action callbacks (the int is bound and unused) ----
    void startEndCallback(engine::Node* node, int unused);  // clears the start flag
    void operEndCallback(engine::Node* node, int unused);

    // The entry of index k (the child tagged k), or null.
    ApplicationMenuItemLayer* getMenuItem(int index) const;

private:
    // Pops entry `index` to the focus scale; its caption shows at the end
    // (and, for the opening animation, the start flag clears).
    void focusEntry(int index, bool opening);
    // One step of the focus, -1 to the left or +1 to the right, wrapping
    // at both ends; the entry losing the focus and the one beyond the new
    // focus are pushed away from it.
    void stepFocus(int direction);
    // Hides the caption of `from`, focuses `to`, and resets `from` or pushes
    // it `fromNudge` units sideways; `to` becomes the current entry.
    void moveFocus(int from, int to, float fromNudge);

    int totoalBtnCount_ = -1;
    int curBtnCount_ = -1;
    bool startFlag_ = false;
    AppInfoData* appInfoData_ = nullptr;  // not owned
};
