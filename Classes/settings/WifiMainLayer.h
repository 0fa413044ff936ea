#pragma once
// The Wi-Fi list, opened from the settings screen: a title row with the
// on/off switch and, below it, one row per scanned access point in a
// vertical scroll view. Focus index 0 is the switch row, k is network row
// k - 1. Only the rows in view and a page either side are built (tagged with
// their network row); they are reused as the list moves, and a rescan shows
// its networks on the same rows, leaving unchanged ones as they are. OK on a network opens the detail screen of a saved
// network or the password screen of any other, over this one. The screen keeps non-owning references to them; the home
// screen controller reads and clears them on Back.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Data/WifiInfoVec.h"
#include "Classes/settings/WifiInfoLayer.h"
#include "Classes/settings/WifiLoginLayer.h"
#include "engine/core/Layer.h"

namespace engine {
class Label;
class NineSliceSprite;
class ScrollView;
class ShapeNode;
class ToggleSwitch;
}  // namespace engine

class WifiItemLayer;

// The host's Wi-Fi state code: 0 disabling, 1 disabled, 2 enabling, 3 enabled.
using WIFI_STATUS = int;

class WifiMainLayer : public engine::Layer {
public:
    static constexpr float kContentWidth = 1200;
    static constexpr float kViewHeight = 575;
    static constexpr float kRowPitch = 115;
    static constexpr int kVisibleRows = 5;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr int kViewportZ = 10;
    static constexpr int kNestedScreenZ = 11;

    static WifiMainLayer* create() { return engine::create<WifiMainLayer>(); }
    WifiMainLayer() = default;
    ~WifiMainLayer() override;
    bool init() override;
    void onEnter() override { Layer::onEnter(); }
    void onExit() override { Layer::onExit(); }
    const char* getTypeName() const override { return "WifiMainLayer"; }

    virtual int getCurIndex() const { return curIndex_; }
    virtual void setCurIndex(int index) { curIndex_ = index; }
    virtual int getMaxIndex() const { return maxIndex_; }
    virtual void setMaxIndex(int count) { maxIndex_ = count; }
    virtual engine::Vec2 getScrollContentOffset() const { return scrollContentOffset_; }
    virtual void setScrollContentOffset(engine::Vec2 offset) { scrollContentOffset_ = offset; }
    virtual WifiInfoVec* getWifiInfoVec() const { return wifiInfoVec_; }
    virtual void setWifiInfoVec(WifiInfoVec* list) { wifiInfoVec_ = list; }

    virtual WifiInfoLayer* getWifiInfoLayer() const { return wifiInfoLayer_; }
    virtual void setWifiInfoLayer(WifiInfoLayer* layer) { wifiInfoLayer_ = layer; }
    virtual WifiLoginLayer* getWifiLoginLayer() const { return wifiLoginLayer_; }
    virtual void setWifiLoginLayer(WifiLoginLayer* layer) { wifiLoginLayer_ = layer; }

    // Sets the switch from the host's state and, when on, shows its scan.
    void updateControlSwitch(WIFI_STATUS status);
    // The host reports that Wi-Fi went on (any state but 0 and 1) or off.
    virtual void wifiChange(int state);
    // A new scan; the list is this screen's from now on (null: nothing).
    virtual void updateScrollView(WifiInfoVec* list);

    virtual void upArrowOper();
    virtual void downArrowOper();
    virtual void leftArrowOper();
    virtual void rightArrowOper();
    virtual void enterArrowOper();

    engine::ToggleSwitch* getControlSwitch() const { return controlSwitch_; }
    // The text shown instead of the switch when the host has no Wi-Fi; null otherwise.
    engine::Label* getUnavailableNote() const { return unavailableNote_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::NineSliceSprite* getFocusSprite() const { return focusSprite_; }
    // The row of network `index`, or null (also when it is not built: it is
    // more than a page away from the view).
    WifiItemLayer* getWifiItem(int index) const;

private:
    void addBackground();
    void addTitle();
    void addSeparator();
    void addSwitch();
    void addUnavailableNote();
    void addFocusSprite();
    void removeList();
    void createScrollView();
    // Builds the rows near the view (the recorded offset and where the
    // container is now, a page either side) from the held list, reusing
    // the ones that moved away.
    void bindRows();
    void bindRow(int index, std::vector<WifiItemLayer*>& spare);
    std::array<std::pair<int, int>, 2> builtRanges() const;
    int firstRowAt(float offsetY) const;
    void toggleSwitch();
    void openNetwork(int row);
    float titleY() const;
    // A row's lower-left corner on the screen, through the recorded offset.
    engine::Vec2 rowScreenPosition(const WifiItemLayer* row) const;
    // The SSID of network row `row` of the held list ("" for none), and the
    // first row holding `ssid` (-1 for none).
    std::string ssidOfRow(int row) const;
    int rowOfSsid(const std::string& ssid) const;
    int visibleSlotOfRow(int row) const;
    void moveFocusTo(engine::Vec2 point);
    void moveFocusToRow(const WifiItemLayer* row);
    void scrollBy(float dy, bool animated);

    int curIndex_ = 0;
    int maxIndex_ = 0;
    engine::Vec2 scrollContentOffset_;
    WifiInfoVec* wifiInfoVec_ = nullptr;  // owned
    WifiInfoLayer* wifiInfoLayer_ = nullptr;
    WifiLoginLayer* wifiLoginLayer_ = nullptr;
    engine::ToggleSwitch* controlSwitch_ = nullptr;
    engine::Label* unavailableNote_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::ShapeNode* separator_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::NineSliceSprite* focusSprite_ = nullptr;
    std::vector<WifiItemLayer*> rows_;  // by network row; null where not built (children of the container)
};
