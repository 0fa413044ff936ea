#pragma once
// The detail screen of a saved Wi-Fi network, opened over the Wi-Fi list:
// the network's name, IP address, mask, gateway and DNS server, and under
// them a connect and an ignore (forget) button, or only the ignore button
// for the connected network. Left and Right move the focus between the
// buttons; OK sends the focused button's request and the list closes the
// screen. Back closes it without a request.

#include <string>

#include "Classes/Data/WifiDetailData.h"
#include "engine/core/Layer.h"

namespace engine {
class ShapeNode;
}  // namespace engine

class UpdateBtnLayer;

class WifiInfoLayer : public engine::Layer {
public:
    static constexpr float kFocusedScale = 150.0f / 138.0f;

    static WifiInfoLayer* create() { return engine::create<WifiInfoLayer>(); }
    WifiInfoLayer() = default;
    ~WifiInfoLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "WifiInfoLayer"; }

    virtual int getTotalBtnCount() const { return totalBtnCount_; }
    virtual void setTotalBtnCount(int count) { totalBtnCount_ = count; }
    virtual int getCurBtnIndex() const { return curBtnIndex_; }
    virtual void setCurBtnIndex(int index) { curBtnIndex_ = index; }
    virtual std::string getSsid() const { return ssid_; }
    virtual void setSsid(std::string ssid) { ssid_ = std::move(ssid); }

    // Fills the screen from `detail`, read during the call only (null: only
    // the row captions, no buttons).
    void showView(WifiDetailData* detail);
    void leftArrowOper();
    void rightArrowOper();
    // Sends the focused button's request; the caller closes the screen.
    void enterArrowOper();

    // The buttons' colours: 0 green (connect), 1 red (ignore), 2 orange.
    static engine::Color3B getColorByIndex(int index);

    UpdateBtnLayer* getConnectBtn() const { return connectBtn_; }
    UpdateBtnLayer* getIgnoreBtn() const { return ignoreBtn_; }

private:
    void addRowCaptions();
    void addRowValues(const WifiDetailData& detail);
    void addTitle(const std::string& ssid);
    UpdateBtnLayer* addButton(int tag, int colour, const char* captionKey, bool focused, float left);
    void focusButton(int index);

    int totalBtnCount_ = 0;
    int curBtnIndex_ = 0;
    std::string ssid_;
    engine::ShapeNode* separator_ = nullptr;
    UpdateBtnLayer* connectBtn_ = nullptr;
    UpdateBtnLayer* ignoreBtn_ = nullptr;
};
