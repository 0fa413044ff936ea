#pragma once
// WallpaperLayer: the wallpaper store, opened from the settings screen.
//
// A full-window layer over the blurred wallpaper. When it enters the scene
// it shows the loading overlay and asks the wallpaper service for the hot
// list (ServiceData); the list arrives as an event and becomes a vertically
// scrolling grid of 384 x 216 thumbnails, four a row, each with its download
// count, the built-in wallpaper first with a badge. Only the rows that can be
// on screen, and a page either side, have tiles (reused as the grid
// scrolls); only those on screen are drawn. A focus frame marks the current thumbnail (enlarged
// to 1.1); the arrows move it, scrolling a row when it nears the top or
// bottom of the window. OK loads the full-size image and opens the preview
// (WallpaperPreviewLayer) over the grid; while it is open Up and Down switch
// to the previous and next wallpaper, and Left, Right and OK go to the
// preview. Only the picture the viewer still waits for opens it; one that
// cannot be had takes the overlay down with a toast, as does a list that
// does not come.
//
// The home screen forwards the keys (the Right operation is spelled
// rigthArrowOper), closes the preview or the grid on Back (it reads and
// clears the preview reference) and calls updateBg after a wallpaper change.
//
// Images: thumbnails and full-size images come from the host's image cache
// (PlatformInterface::getDownloadImage), a tile's thumbnail when the tile
// first comes into view. Each is loaded in the background and announced
// under its service name (Data/ServiceNames.h); this layer releases every
// record it receives. The list is owned from its arrival until the layer
// goes.

#include <string>
#include <vector>

#include "Classes/wallpaper/WallItemTouchDelegate.h"
#include "Classes/wallpaper/WallpaperPreviewLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class ServiceImage;
class WallItemLayer;
class WallpaperDataVec;

namespace engine {
class EventCustom;
class EventListenerCustom;
class ScrollView;
class Sprite;
}  // namespace engine

// True when the screen shows at least 1080 lines: previews then load the
// full-size "url" rather than "url_720p".
bool imgSubfixForPixes();

class WallpaperLayer : public engine::Layer, public WallItemTouchDelegate {
public:
    static constexpr int kMaxColumns = 4;
    static constexpr float kPitchX = 444;  // tile width 384 + 60
    static constexpr float kPitchY = 276;  // tile height 216 + 60
    static constexpr float kFirstTileX = 102;
    static constexpr float kMargin = 90;       // above the first row and below the last
    static constexpr float kScrollEdge = 192;  // a focus this near an edge scrolls a row
    static constexpr float kFocusScale = 1.1f;
    static constexpr float kMoveSeconds = 0.15f;
    static constexpr int kFocusZOrder = 1;
    static constexpr int kPreviewZOrder = 10;
    static constexpr const char* kFocusImage = "wallpaper_store_focus_small.png";
    // Toasts: the list, or the picture to preview, could not be had.
    static constexpr const char* kListFailedKey = "wallpaper_list_failed";
    static constexpr const char* kImageFailedKey = "wallpaper_image_failed";

    static WallpaperLayer* create() { return engine::create<WallpaperLayer>(); }
    WallpaperLayer() = default;
    ~WallpaperLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "WallpaperLayer"; }
    void onEnter() override;

    // ---- state ----
    virtual int getWallItemCount() const { return wallItemCount_; }
    virtual void setWallItemCount(int count) { wallItemCount_ = count; }
    virtual int getWallItemRow() const { return wallItemRow_; }
    virtual void setWallItemRow(int rows) { wallItemRow_ = rows; }
    virtual int getWallItemCol() const { return wallItemCol_; }
    virtual void setWallItemCol(int columns) { wallItemCol_ = columns; }
    // Index of the focused wallpaper.
    virtual int getCurItemIndex() const { return curItemIndex_; }
    virtual void setCurItemIndex(int index) { curItemIndex_ = index; }
    // The list shown, owned. The setter only stores the pointer.
    virtual WallpaperDataVec* getWallpaperDataVec() const { return wallpaperDataVec_; }
    virtual void setWallpaperDataVec(WallpaperDataVec* list) { wallpaperDataVec_ = list; }
    // Taps on tiles have no effect.
    void wallItemTouchCallback(int tag) override { (void)tag; }
    // Index of the wallpaper shown, or being loaded, in the preview.
    virtual int getCurPreIndex() const { return curPreIndex_; }
    virtual void setCurPreIndex(int index) { curPreIndex_ = index; }
    // The container position the grid is on, or moving to.
    virtual engine::Vec2 getCurScrollViewOffset() const { return curScrollViewOffset_; }
    virtual void setCurScrollViewOffset(engine::Vec2 offset) { curScrollViewOffset_ = offset; }

    // The open preview, not owned (a child); the home screen clears it on Back.
    virtual WallpaperPreviewLayer* getWallpaperPreviewLayer() const { return preview_; }
    virtual void setWallpaperPreviewLayer(WallpaperPreviewLayer* layer) { preview_ = layer; }

    // ---- events of the wallpaper service ----
    // The hot list (WallpaperDataVec*, kept): builds the grid.
    void updateView(engine::EventCustom* event);
    // A thumbnail (ServiceImage*, released): shown on the tile of its index.
    void updateWallItemBg(engine::EventCustom* event);
    // A full-size image (ServiceImage*, released): shown in the preview,
    // which opens with the first one.
    void updatePreBg(engine::EventCustom* event);

    // ---- keys ----
    virtual void upArrowOper();
    virtual void downArrowOper();
    virtual void leftArrowOper();
    virtual void rigthArrowOper();
    // OK on the wallpaper with this index, -1 for the focused one.
    virtual void enterArrowOper(int index);

    // Reloads the blurred background after a wallpaper change.
    virtual void updateBg();
    // Item, row and column counts for the list; null changes nothing.
    void resetWallItemRowAndCol(WallpaperDataVec* list);
    // The end of a focus-frame move.
    void moveAnimationCallback(engine::Node* node, engine::Vec2 unused);

    // ---- parts, for the home screen and tests ----
    WallItemLayer* getWallItem(int index) const;
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Sprite* getFocusFrame() const { return focusFrame_; }
    engine::Sprite* getBackground() const { return background_; }
    // Height of the scroll container for `rows` rows.
    static float contentHeight(int rows) { return kPitchY * rows + kMargin; }

private:
    void addListeners();
    void removeListeners();
    void buildGrid();
    void layoutRows(float offsetY);
    void showWallpaperOn(WallItemLayer* tile, int index);
    void forgetThumbnail(int index);
    void showToast(const char* key);
    static void dropUnshownTexture(const std::string& name);
    void fillBackground();
    void requestImage(const std::string& address, int index, const char* service);
    void requestPreview(int index);
    void moveFocusFrameTo(int index);
    void resetTileScale(int index);
    void scrollContainerTo(engine::Vec2 offset);
    void updateTileVisibility(float fromY, float toY);
    float tileCentreOnScreenY(int index) const;
    void gridUp();
    void gridDown();
    static ServiceImage* imageOf(engine::EventCustom* event);

    engine::Vec2 curScrollViewOffset_;
    WallpaperDataVec* wallpaperDataVec_ = nullptr;  // owned
    int wallItemCount_ = 0;
    int wallItemRow_ = 0;
    int wallItemCol_ = 0;
    int curItemIndex_ = 0;
    int curPreIndex_ = 0;
    WallpaperPreviewLayer* preview_ = nullptr;  // a child
    engine::Sprite* background_ = nullptr;      // children
    engine::ScrollView* scrollView_ = nullptr;
    engine::Sprite* focusFrame_ = nullptr;  // in the scroll container
    std::string imageFolder_;               // the host's files dir + "/wallpaper"
    // Rows with tiles: those on screen and a page either side.
    int firstRow_ = 0;
    int lastRow_ = -1;
    enum class Thumbnail : unsigned char { NotAsked, Asked, Shown };
    std::vector<Thumbnail> thumbnails_;               // by wallpaper index
    bool awaitingPreview_ = false;                    // a full-size picture asked for, overlay up
    engine::EventListenerCustom* listeners_[3] = {};  // retained
};
