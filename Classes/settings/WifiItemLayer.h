#pragma once
// One row of the Wi-Fi list: check mark (connected network only), signal
// icon, network name, and on the right the lock, the state caption and an
// arrow. 1200 x 90, placed by its lower-left corner; built by showView,
// which a list that reuses its rows calls again with another network (the
// row is built anew) or the same one (nothing changes).

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class WifiItemLayer : public engine::Layer {
public:
    static constexpr float kWidth = 1200;
    static constexpr float kHeight = 90;

    static WifiItemLayer* create() { return engine::create<WifiItemLayer>(); }
    WifiItemLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WifiItemLayer"; }

    void showView(int level, const std::string& ssid, bool lock, const std::string& state);

    // The signal image of a level 0..2; empty for any other level.
    static const char* signalImageForLevel(int level);
    // The localisation key of the caption for a host state text.
    static const char* captionKeyForState(const std::string& state);

    engine::Sprite* getWifiSprite() const { return wifiSprite_; }
    engine::Label* getWifiLabel() const { return wifiLabel_; }
    engine::Sprite* getSelectSprite() const { return selectSprite_; }
    engine::Sprite* getLockSprite() const { return lockSprite_; }
    engine::Label* getConnectLabel() const { return connectLabel_; }
    engine::Sprite* getArrowSprite() const { return arrowSprite_; }

private:
    void updateWifiSelectSprite(const std::string& state);
    void updateWifiSprite(int level);
    void updateWifiLabel(const std::string& ssid);
    void addArrow();
    void updateWifiConnectLabel(const std::string& state);
    void updateWifiLockSprite(bool lock);

    // Children, not owned.
    engine::Sprite* wifiSprite_ = nullptr;
    engine::Label* wifiLabel_ = nullptr;
    engine::Sprite* selectSprite_ = nullptr;
    engine::Sprite* lockSprite_ = nullptr;
    engine::Label* connectLabel_ = nullptr;
    engine::Sprite* arrowSprite_ = nullptr;
    // What showView last built.
    bool built_ = false;
    int level_ = 0;
    std::string ssid_;
    bool lock_ = false;
    std::string state_;
    std::string caption_;
};
