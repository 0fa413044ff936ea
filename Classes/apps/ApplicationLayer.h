#pragma once
// ApplicationLayer: the screen of all installed applications.
//
// A full-window layer showing the applications as icon tiles in a
// horizontally paged grid of 2 rows by 6 columns, with a row of page dots
// below it. Tiles exist only for the page that holds the focus and its
// neighbours (the pages a page scroll shows); when the page changes, the
// tiles of the page that went away show the page that came near. The
// focused tile is enlarged and shows its name; moving past the left or right
// edge of a page scrolls to the neighbouring page. OK launches the focused
// application; Menu (showApplicationMenuLayer) opens the action menu over the
// bottom of the screen.
//
// The home screen creates the layer, calls showView with the host's list,
// forwards the arrow, OK and Menu keys and the host's application events, and
// on Back closes the action menu first (removeMenuLayer) or else the grid.
// The layer registers no listeners of its own.
//
// Ownership: the application list given to showView belongs to the grid until
// the grid is destroyed (or the list is replaced by another showView), then it
// is released with its records through PlatformInterface::deleAppInfoDataVec.

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class AppInfoData;
class AppInfoDataVec;
class AppItemLayer;
class ApplicaitonBottomMenuLayer;

namespace engine {
class ScrollView;
class ShapeNode;
class Sprite;
}  // namespace engine

class ApplicationLayer : public engine::Layer {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 2;
    static constexpr int kPerPage = kColumns * kRows;

    ApplicationLayer();
    ~ApplicationLayer() override;
    static ApplicationLayer* create();
    // Full-window layer with the blurred wallpaper behind it; no tiles yet.
    bool init() override;
    const char* getTypeName() const override { return "ApplicationLayer"; }

    // ---- state ----
    // The scroll container position the grid is on, or is moving to.
    virtual engine::Vec2 getCurScrollViewOffset() const;
    virtual void setCurScrollViewOffset(engine::Vec2 offset);
    // The page that holds the focus.
    virtual int getCurrentLayerIndex() const;
    virtual void setCurrentLayerIndex(int index);
    // Number of pages.
    virtual int getLayerTotalNum() const;
    virtual void setLayerTotalNum(int total);
    // Index of the focused application.
    virtual int getCurrentFocusIndex() const;
    virtual void setCurrentFocusIndex(int index);
    // Number of applications.
    virtual int getAppTotalNum() const;
    virtual void setAppTotalNum(int total);
    // The list shown, owned by the grid. The setter only stores the pointer.
    virtual AppInfoDataVec* getAppInfoDataVec() const;
    virtual void setAppInfoDataVec(AppInfoDataVec* list);

    // ---- the grid ----
    // Takes ownership of the list, orders it by category and lays out the
    // tiles; a null list does nothing. A second call (the host's list
    // changed) replaces the shown list: exactly the new list's tiles remain,
    // the focus stays on the same application when it is still listed (else
    // on the same index, clamped), and the old list is released with its
    // records.
    void showView(AppInfoDataVec* list);
    // Recomputes the application and page counts from the list.
    void resetApptemRowAndCol();

    // ---- keys ----
    void leftArrowOper();
    void rightArrowOper();
    void upArrowOper();
    void downArrowOper();
    // Page (channel) up or down: the previous or next page, the focus on
    // the same place of it (the last tile of a shorter last page); nothing
    // on the first or last page or with the action menu open.
    void pageOper(bool forward);
    // OK: with the action menu open, performs its entry and closes it;
    // otherwise opens the focused application.
    void enterArrowOper();

    // ---- action menu ----
    // Opens the action menu for the focused application (no-op when open).
    void showApplicationMenuLayer();
    // Closes the action menu, if open, and shows the page dots again.
    void removeMenuLayer();
    // The open action menu, or nullptr.
    ApplicaitonBottomMenuLayer* getApplicationMenuLayer() const { return menuLayer_; }

    // ---- host reports ----
    // An application was installed. Answers true when the grid took the
    // record into its list (it then owns it); false when the record stays the
    // caller's (null, without a package name, or already listed).
    bool addAppItem(AppInfoData* app);
    // An application was removed. The record only identifies it; it stays
    // the caller's.
    void deleAppItem(AppInfoData* app);

    // ---- page dots ----
    void resetDrawNode();  // redraws them
    void clearNode();      // erases them

    // ---- action callbacks (the int is bound and unused) ----
    void operEndCallback(engine::Node* node, int unused);
    void menuCallback(engine::Node* node, int unused);
    void scrollviewMoveLeftCallback(engine::Node* node, int unused);
    void scrollviewMoveRightCallback(engine::Node* node, int unused);

    // ---- inspection ----
    // The tiles that exist, in display order: those of the current page and
    // its neighbours; position k holds the tile of application
    // getFirstTileIndex() + k.
    const std::vector<AppItemLayer*>& getAppItemList() const { return appItems_; }
    int getFirstTileIndex() const { return firstTileIndex_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::ShapeNode* getDrawNode() const { return drawNode_; }
    // The tile of application index i (the container child tagged i), or
    // null (always for an application whose page is not near the current one).
    AppItemLayer* getAppItemByIndex(int index) const;
    // Lower-left corner of the tile of application index i in the container.
    engine::Vec2 tilePosition(int index) const;

private:
    // Tile animations; each stops the tile's actions and starts from its home.
    void focusTile(int index);           // pop to 1.54, settle at 1.4, show the name
    void releaseTile(int index);         // back to 1.0, hide the name
    void nudgeTile(int index, float d);  // push d sideways and back

    void createScrollView();
    // Orders the list, drops empty slots and makes it the grid's list.
    void takeList(AppInfoDataVec* list);
    void replaceList(AppInfoDataVec* list);
    void updateContainerSize();
    // Puts the focus on `focus` and the view on its page, without animation.
    void setFocusAndJump(int focus);
    void scrollTo(engine::Vec2 target, bool towardsLeft);
    // Makes the tiles match the current page: one for each application of
    // that page and its neighbours, tagged with its index and at home on its
    // place. A tile whose application is still near keeps it (and its
    // animation, unless its place moved); the others show the applications
    // that came near, and the rest are removed.
    void updateNearbyTiles();
    void keepChildrenInGridOrder();
    // Redraws the dots unless the action menu hides them.
    void refreshPageDots();

    engine::Vec2 curScrollViewOffset_;
    int currentLayerIndex_ = 0;
    int layerTotalNum_ = 0;
    int currentFocusIndex_ = 0;
    int appTotalNum_ = 0;
    AppInfoDataVec* appInfoDataVec_ = nullptr;  // owned
    std::vector<AppItemLayer*> appItems_;       // not owned: children of the container
    int firstTileIndex_ = 0;                    // application index of appItems_[0]
    engine::Sprite* background_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::ShapeNode* drawNode_ = nullptr;
    ApplicaitonBottomMenuLayer* menuLayer_ = nullptr;
};
