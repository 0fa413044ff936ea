#pragma once
// WallItemLayer: one wallpaper of the store's grid, a 384 x 216 thumbnail
// with its download count below the middle and, on the built-in wallpaper, a
// badge in the upper-left corner. Placed by its lower-left corner, scaled
// about its centre (the grid enlarges the focused one).
//
// The thumbnail starts as the package's default image; the grid swaps in the
// downloaded one when it has loaded. When the tile goes, the texture of the
// image it showed leaves the texture cache, unless another node still draws
// it or it is the default image (the settings screen keeps that one warm).
//
// A tap that begins and ends on the tile is passed to its delegate with the
// tile's tag.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class WallItemTouchDelegate;

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class WallItemLayer : public engine::Layer {
public:
    static constexpr float kWidth = 384;
    static constexpr float kHeight = 216;
    static constexpr const char* kDefaultImage = "wallpaper_store_icon_default_small.jpg";
    static constexpr const char* kBadgeImage = "lumo_bgstore_mybg_usual.png";

    WallItemLayer() = default;
    ~WallItemLayer() override;
    static WallItemLayer* create();
    bool init() override;
    const char* getTypeName() const override { return "WallItemLayer"; }

    // The tile's position as laid out.
    virtual engine::Vec2 getLastVec() const { return lastVec_; }
    virtual void setLastVec(engine::Vec2 position) { lastVec_ = position; }
    // Kept for callers; nothing reads it.
    virtual int getTouchIndex() const { return touchIndex_; }
    virtual void setTouchIndex(int index) { touchIndex_ = index; }
    // The image file shown.
    virtual std::string getImageName() const { return imageName_; }
    virtual void setImageName(std::string name) { imageName_ = std::move(name); }
    // A touch began inside the tile.
    virtual bool getTouchInside() const { return touchInside_; }
    virtual void setTouchInside(bool inside) { touchInside_ = inside; }

    // Shows the image file, stretched to the tile; "" means the default
    // image. A file that cannot be loaded leaves the image shown before.
    void updateBgByFileName(const std::string& name);
    // The same with a texture already loaded, recorded under `name`.
    void updateBgByTexture(const std::string& name, engine::Texture2D* texture);
    // The download count text, the label being made on the first call.
    void updateLabel(const std::string& text);
    // Shows (true) or removes the built-in wallpaper's badge.
    void updateDefaultIcon(bool show);

    void setDelegate(WallItemTouchDelegate* delegate) { delegate_ = delegate; }
    WallItemTouchDelegate* getDelegate() const { return delegate_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getBadge() const { return badge_; }

    void onEnter() override;
    void onExit() override;

private:
    void releaseImage(const engine::Sprite* own) const;
    void ensureBackground();
    void stretchBackground();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded();

    engine::Vec2 lastVec_;
    std::string imageName_;
    engine::Sprite* background_ = nullptr;  // children
    engine::Label* label_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    WallItemTouchDelegate* delegate_ = nullptr;  // not owned
    int touchIndex_ = 0;
    bool touchInside_ = false;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // owned by the dispatcher
};
