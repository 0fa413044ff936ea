#pragma once
// The main button wheel: six round buttons (MainBtnLayer) riding a quarter
// circle in the bottom-left corner around a hub logo. Three buttons show at a
// time, on the upper, focus and lower slots; the focused one is enlarged and
// named. Up/Left turn the wheel one way (showUpAnimation), Down/Right the
// other (showDownAnimation). A held key speeds the steps up after 1.5 s; on
// release the wheel coasts two more steps while it slows down. The wheel
// packs into the hub logo and opens from it.
//
// The same class keeps the apps behind the market, live-TV and video buttons
// (checkTvAndMove and the *Action / *Callback operations): an installed app
// that OK opens, or a default app that OK downloads and installs through the
// host, with the progress on the button.
//
// The home screen controller (MainBtnDelegate) sends the keys and reads the
// public state flags.

#include <string>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/home/MainBtnDelegate.h"
#include "Classes/home/MainBtnTouchDelegate.h"
#include "engine/core/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class MainBtnLayer;

enum BTN_ANIMATION_TYPE {
    BTN_ANIMATION_TOP = 0,     // to the upper slot
    BTN_ANIMATION_CENTER = 1,  // on to the focus slot
    BTN_ANIMATION_BOTTOM = 2,  // on to the lower slot
    BTN_ANIMATION_OUT = 3,     // through the whole arc and back to the park point
};

class MainBtnContainerLayer : public engine::Layer, public MainBtnTouchDelegate {
public:
    // Button indices (the tiles' tags).
    enum {
        BTN_PACK_UP = 0,
        BTN_SETTING = 1,
        BTN_ALL_APPS = 2,
        BTN_MARKET = 3,
        BTN_TV = 4,
        BTN_MOVE = 5,
        BTN_COUNT = 6
    };

    // Tile centres along the arc, in the home screen's frame.
    static constexpr const char* kHubLogoImage = "lumo_tarn_ridoderi_logo.png";
    static constexpr engine::Vec2 kParkPoint{-36, 310};
    static constexpr engine::Vec2 kUpperSlot{81, 310};
    static constexpr engine::Vec2 kFocusSlot{225, 225};
    static constexpr engine::Vec2 kLowerSlot{310, 81};
    static constexpr engine::Vec2 kExitPoint{310, -36};
    static constexpr float kDefaultDur = 0.15f;
    static constexpr float kMinDur = 0.08f;
    static constexpr float kHopDur = 0.05f;
    static constexpr float kAccelerateDelay = 1.5f;
    static constexpr float kLogoScale = 0.8245614f;

    static MainBtnContainerLayer* create() { return engine::create<MainBtnContainerLayer>(); }
    MainBtnContainerLayer() = default;
    ~MainBtnContainerLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "MainBtnContainerLayer"; }

    virtual int getBtnCount() const { return btnCount_; }
    virtual void setBtnCount(int count) { btnCount_ = count; }
    virtual int getCurOperIndex() const { return curOperIndex_; }
    virtual void setCurOperIndex(int index) { curOperIndex_ = index; }
    virtual float getBtnAnimationDur() const { return btnAnimationDur_; }
    virtual void setBtnAnimationDur(float dur) { btnAnimationDur_ = dur; }
    void mainBtnTouchCallback(int index) override;
    // The app records are owned; a setter destroys the record it replaces.
    virtual AppInfoData* getTvAppInfoData() const { return tvApp_; }
    virtual void setTvAppInfoData(AppInfoData* app);
    virtual AppInfoData* getMoveAppInfoData() const { return moveApp_; }
    virtual void setMoveAppInfoData(AppInfoData* app);
    virtual AppInfoData* getMarketAppInfoData() const { return marketApp_; }
    virtual void setMarketAppInfoData(AppInfoData* app);

    void setDelegate(MainBtnDelegate* delegate) { delegate_ = delegate; }
    MainBtnDelegate* getDelegate() const { return delegate_; }
    engine::Sprite* getHubLogo() const { return hubLogo_; }
    MainBtnLayer* getBtn(int index) const;
    static engine::Color3B getColorByIndex(int index);

    // ---- wheel ----
    void showBtn(int count);
    void showUpAnimation();
    void showDownAnimation();
    void packUpOper();
    void openUpOper();
    void showAllAnimation(int index);
    engine::Action* getAnimationByType(BTN_ANIMATION_TYPE type, int index);
    void resetBtnAnimationDur();
    void stopAcclerateSchedule();
    void accelerateSchedule(float dt);

    // ---- the apps behind buttons 3, 4 and 5 ----
    void checkTvAndMove();
    void tvBtnAction();
    void moveBtnAction();
    void marketBtnAction();
    void tvBtnChangeAction(AppInfoData* app);
    void moveBtnChangeAction(AppInfoData* app);
    void installApkCallback(AppInfoData* app);
    void unInstallApkCallback(AppInfoData* app);
    void downloadApkCallback(DownLoadApkData* data);

    // State read by the home screen controller; all start false but
    // packUpFlag, which set-up sets.
    bool animationFlag = false;
    bool accelerateFlag = false;
    bool accelerateScheduleFlag = false;
    bool resetDurFlag = false;
    bool packUpFlag = false;

private:
    enum Direction { DIR_UP = 0, DIR_DOWN = 1 };
    // The three app buttons, in the order reports are applied to them.
    enum AppSlot { APP_TV = 0, APP_MOVE = 1, APP_MARKET = 2, APP_SLOT_COUNT = 3 };

    int wrap(int index) const;
    MainBtnLayer* tileAt(int index) const;  // index wrapped
    bool beginStep();
    void scaleTopCallback(engine::Node* tile, int countAtStart);
    void scaleBottomReverseCallback(engine::Node* tile, int countAtStart);
    void endStep(engine::Node* tile, int countAtStart, Direction dir);
    void moveTopCallback(engine::Node* tile);
    void runPackUpChain(MainBtnLayer* tile, float delay);

    AppInfoData* appRecord(AppSlot slot) const;
    void setAppRecord(AppSlot slot, AppInfoData* app);
    AppInfoData* makeDefaultRecord(AppSlot slot) const;
    void chooseStartApp(AppSlot slot, AppInfoDataVec* installed);
    void appBtnAction(AppSlot slot);
    void changeApp(AppSlot slot, AppInfoData* app);
    void showAppOnTile(int index);

    int btnCount_ = 0;
    int curOperIndex_ = 0;
    float btnAnimationDur_ = kDefaultDur;
    AppInfoData* tvApp_ = nullptr;
    AppInfoData* moveApp_ = nullptr;
    AppInfoData* marketApp_ = nullptr;
    MainBtnDelegate* delegate_ = nullptr;
    engine::Sprite* hubLogo_ = nullptr;
    // The host can download the default apps (asked in checkTvAndMove).
    // Without a package source a button with no installed app shows its own
    // name and icon, and OK on it says that there is no such app.
    bool packageSource_ = true;
};
