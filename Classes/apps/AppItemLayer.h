#pragma once
// AppItemLayer: one tile of the application grid.
//
// A 150 x 150 square showing an application's icon, and below it the
// application's name, which is shown only while the tile has the focus. The
// tile is placed by its lower-left corner and scales about its centre; the
// grid positions and scales it and calls the name animations.
//
// A tile is cheap until it is made resident: its icon knows its size from
// the image file's header at once, but its pixels are decoded (on the texture
// cache's worker) only while the tile is resident, and its name is rendered
// only when drawn. The grid builds tiles only for the pages near the one
// shown, makes them resident, and gives a tile whose page went away to an
// application whose page came near (showApp).

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class AppInfoData;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AppItemLayer : public engine::Layer {
public:
    static constexpr float kSize = 150;
    static constexpr float kFocusScale = 1.4f;
    static constexpr float kShownLabelY = -31;
    static constexpr float kShownLabelScale = 0.714286f;  // cancels the focus scale
    static constexpr const char* kDefaultIcon = "ic_launcher.png";

    AppItemLayer();
    ~AppItemLayer() override;
    static AppItemLayer* create();
    bool init() override;  // content size 150 x 150, anchor at the centre
    const char* getTypeName() const override { return "AppItemLayer"; }

    virtual std::string getPackageName() const;
    virtual void setPackageName(std::string name);
    virtual std::string getClassName() const;
    virtual void setClassName(std::string name);
    // The image file actually shown.
    virtual std::string getIconPath() const;
    virtual void setIconPath(std::string path);
    // The application shown; not owned (the grid's list owns it).
    virtual AppInfoData* getAppInfoData() const;
    virtual void setAppInfoData(AppInfoData* app);
    // The tile's resting position in the grid.
    virtual engine::Vec2 getPos() const;
    virtual void setPos(engine::Vec2 pos);

    // Shows the icon, or "ic_launcher.png" when no file exists at the path
    // (or it is no image), scaled so that its larger side is 150. Only the
    // first call has effect.
    void updateIcon(const std::string& path);
    // Shows `app` (its icon, name and record) as a fresh tile would: a tile
    // that showed another application drops that one's icon, stops its
    // actions, and is back at scale 1 with its name hidden.
    void showApp(AppInfoData* app);
    // Resident: the icon's pixels are asked for (a file that turns out not to
    // decode is replaced by "ic_launcher.png"). Not resident: the icon's
    // pixels and the rendered name are given back. Tiles start not resident.
    void setResident(bool resident);
    bool isResident() const { return resident_; }
    // Sets the name, cut with an ellipsis to fit 8 x 30 units at size 30.
    void updateLabel(const std::string& text);
    // Slide the name in below the icon, and back into the centre.
    void labelShowAnimation();
    void labelHideAnimation();

    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getNameLabel() const { return nameLabel_; }

private:
    // The icon sprite for `file`, scaled and placed; nullptr when the file
    // is no image.
    engine::Sprite* makeIcon(const std::string& file);
    void requestIconPixels();
    void useDefaultIcon();

    std::string packageName_;
    std::string className_;
    std::string iconPath_;
    engine::Vec2 pos_;
    engine::Sprite* icon_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    AppInfoData* appInfoData_ = nullptr;  // not owned
    bool resident_ = false;
    unsigned iconGeneration_ = 0;  // counts icon sprites replaced
};
