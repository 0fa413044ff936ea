#pragma once
// The Wi-Fi list, opened from the settings screen. It keeps non-owning
// references to the detail or password screen it opened over itself; the
// home screen controller reads and clears them on Back.

#include "Data/WifiInfoVec.h"
#include "engine/core/Layer.h"
#include "settings/WifiInfoLayer.h"
#include "settings/WifiLoginLayer.h"

class WifiMainLayer : public engine::Layer {
public:
    static WifiMainLayer* create() { return engine::create<WifiMainLayer>(); }
    WifiMainLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WifiMainLayer"; }

    virtual WifiInfoLayer* getWifiInfoLayer() const { return wifiInfoLayer_; }
    virtual void setWifiInfoLayer(WifiInfoLayer* layer) { wifiInfoLayer_ = layer; }
    virtual WifiLoginLayer* getWifiLoginLayer() const { return wifiLoginLayer_; }
    virtual void setWifiLoginLayer(WifiLoginLayer* layer) { wifiLoginLayer_ = layer; }

    virtual void upArrowOper() {}
    virtual void downArrowOper() {}
    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    virtual void enterArrowOper() {}
    // Shows the host's Wi-Fi state (getWifiStatus) on the list's switch.
    virtual void updateControlSwitch(int status) { (void)status; }
    // The host's Wi-Fi state changed.
    virtual void wifiChange(int state) { (void)state; }
    // A new scan; the list is this screen's from now on.
    virtual void updateScrollView(WifiInfoVec* list);

private:
    WifiInfoLayer* wifiInfoLayer_ = nullptr;
    WifiLoginLayer* wifiLoginLayer_ = nullptr;
};
