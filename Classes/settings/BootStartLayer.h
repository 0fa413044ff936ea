#pragma once
// The start-at-boot page, opened from the settings screen: one row with a
// title and a switch inside the settings focus frame. The state lives on the
// host; each opening asks it again, and OK flips the switch and tells the
// host at once without waiting for an answer.

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ToggleSwitch.h"

class BootStartLayer : public engine::Layer {
public:
    // The row is this wide, centred in the window; the frame around it is wider.
    static constexpr float kRowWidth = 1200;
    static constexpr float kFrameWidth = 1260;
    static constexpr float kFrameHeight = 96;
    // The switch's centre, in from the row's right end.
    static constexpr float kSwitchInset = 46;

    static BootStartLayer* create() { return engine::create<BootStartLayer>(); }
    BootStartLayer() = default;
    ~BootStartLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "BootStartLayer"; }

    // OK: flips the switch and sends the new state to the host.
    virtual void enterArrowOper();

    engine::ToggleSwitch* getSwitch() const { return switch_; }
    engine::Label* getTitle() const { return title_; }
    engine::NineSliceSprite* getFocusFrame() const { return frame_; }
    engine::Sprite* getBackground() const { return background_; }

private:
    void addTitle();
    void addFocusFrame();
    void addSwitch();

    engine::ToggleSwitch* switch_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::NineSliceSprite* frame_ = nullptr;
    engine::Sprite* background_ = nullptr;
};
