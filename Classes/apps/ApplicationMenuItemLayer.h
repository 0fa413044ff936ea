#pragma once
// ApplicationMenuItemLayer: one entry of the action menu.
//
// A 120 x 120 square placed by its lower-left corner and scaled about its
// centre: a shadow, a background tinted with the entry's colour, the entry's
// icon, and a caption that slides out below while the entry has the focus.
// The focus scale is 1.25; the shown caption scale 0.8 cancels it.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ApplicationMenuItemLayer : public engine::Layer {
public:
    static constexpr float kSize = 120;
    static constexpr float kFocusScale = 1.25f;
    static constexpr float kShownCaptionY = -24;
    static constexpr float kShownCaptionScale = 0.8f;
    // The widest a caption gets, in its own units: the room under the
    // focused entry between its neighbours (the menu's 180 pitch, entries at
    // rest kSize wide, 16 units clear of each), at the focused entry's scale
    // and the caption's own. A longer one is drawn smaller.
    static constexpr float kCaptionMaxWidth = (2 * (180 - kSize / 2) - 2 * 16) / (kFocusScale * kShownCaptionScale);

    ApplicationMenuItemLayer();
    ~ApplicationMenuItemLayer() override;
    static ApplicationMenuItemLayer* create();
    // Content size 120 x 120 and the shadow sprite.
    bool init() override;
    const char* getTypeName() const override { return "ApplicationMenuItemLayer"; }

    // Resting position in the bar.
    virtual engine::Vec2 getItemPos() const;
    virtual void setItemPos(engine::Vec2 pos);
    // An APPLICATION_MENU_ITEM_TYPE value; -1 until set.
    virtual int getMenuItemType() const;
    virtual void setMenuItemType(int type);

    // Builds background, icon and caption (the localised text of the key).
    void showItemView(const std::string& icon, const std::string& captionKey, engine::Color3B color);
    void labelShowAnimation();
    void labelHideAnimation();

    engine::Label* getCaption() const { return caption_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getBackground() const { return background_; }

private:
    engine::Label* caption_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Vec2 itemPos_;
    int menuItemType_ = -1;
};
