/*
 * Runs the settings menu: a row of tiles, the focus that moves along it and the screens the tiles
 * open. init builds the tiles hidden and starts an entrance animation; the start flag blocks Left,
 * Right and OK until its last step focuses the current tile. After that the arrow methods pick the
 * tiles involved and moveFocus animates them, while enterArrowOper opens a tile through openTile.
 * The update tile differs: it sends a request, and its screen appears only when checkUpdateResult
 * receives the answer.
 */
#include "Classes/settings/SettingLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/settings/SettingBackground.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/TextureCache.h"

using namespace engine;

namespace {
// An entry's place in kTiles is the tile's index, which also sets its tag, its position and the
// case that openTile takes, so reordering the table means checking those cases.
struct TileEntry {
    const char* icon;
    const char* captionKey;
    Color3B color;
};
constexpr TileEntry kTiles[SettingLayer::kTileCount] = {
    {"main_icon_wifi.png", "wifi_setting", {244, 71, 37}}, {"main_icon_bg.png", "wallpaper_setting", {250, 121, 43}},
    {"main_icon_running.png", "start_up", {51, 176, 255}}, {"main_icon_update.png", "version_check", {101, 191, 97}},
    {"main_icon_aboutus.png", "about", {232, 194, 43}},
};

constexpr float kFirstTileX = 477;
constexpr float kTileStep = 204;
constexpr float kStartScale = 0.5f;
constexpr float kStartStagger = 0.06f;
constexpr float kStartPopScale = 1.1f;

bool validIndex(int index) { return index >= 0 && index < SettingLayer::kTileCount; }
// Adding the count before the second remainder handles negative indices, since C++ remainders keep
// the sign: with five tiles, -1 % 5 is -1, then -1 + 5 = 4.
int wrap(int index) { return (index % SettingLayer::kTileCount + SettingLayer::kTileCount) % SettingLayer::kTileCount; }
PlatformInterface* host() { return PlatformInterface::getInstance(); }
}  // namespace

// An index outside the table gets the colour of tile 0, whereas the icon and caption lookups
// return an empty string.
Color3B SettingLayer::getColorByIndex(int index) {
    return index >= 1 && index < kTileCount ? kTiles[index].color : kTiles[0].color;
}

const char* SettingLayer::iconForIndex(int index) { return validIndex(index) ? kTiles[index].icon : ""; }

const char* SettingLayer::captionKeyForIndex(int index) { return validIndex(index) ? kTiles[index].captionKey : ""; }

// Gives the tile's resting place: tile 2 stands at x = 477 + 2 * 204 = 885. Taking off half a tile
// centres the row vertically.
Vec2 SettingLayer::tilePosition(int index) {
    const Size win = Director::getInstance()->getWinSize();
    return {kFirstTileX + kTileStep * index, win.height / 2 - SettingItemLayer::kTileSize / 2};
}

SettingLayer::~SettingLayer() {
    if (Director* director = Director::getInstanceIfExists()) {
        // Drops the texture that onEnter asked the cache to load.
        director->getTextureCache()->removeTextureForKey(kWallpaperPlaceholder);
    }
}

bool SettingLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    background_ = SettingBackground::create();
    addChild(background_);
    for (int i = 0; i < kTileCount; ++i) {
        SettingItemLayer* tile = SettingItemLayer::create();
        if (!tile) continue;
        tile->setTag(i);
        tile->showBg(getColorByIndex(i));
        tile->showIcon(iconForIndex(i));
        tile->showLabel(captionKeyForIndex(i));
        tile->setPosition(tilePosition(i));
        tile->setScale(kStartScale);
        // Tiles wait unseen at half size until their turn in the entrance animation, where
        // delayCallback reveals them.
        tile->setVisible(false);
        addChild(tile);
    }
    setStartFlag(false);
    setCurIndex(0);
    showStartAnimation();
    return true;
}

void SettingLayer::onEnter() {
    Layer::onEnter();
    // Warms the cache for the wallpaper grid's thumbnails; nothing waits for it.
    Director::getInstance()->getTextureCache()->addImageAsync(kWallpaperPlaceholder, nullptr);
}

void SettingLayer::onExit() { Layer::onExit(); }

// ---- animations ----

void SettingLayer::showStartAnimation() {
    setStartFlag(true);
    for (int i = 0; i < kTileCount; ++i) {
        SettingItemLayer* tile = getTile(i);
        if (!tile) continue;
        tile->stopAllActions();
        std::vector<Action*> steps = {
            DelayTime::create(kStartStagger * i),
            CallFunc::create([this, i](Node* node) { delayCallback(node, i); }),
            ScaleTo::create(kStartStagger, kStartPopScale),
            ScaleTo::create(kStartStagger, 1.0f),
        };
        // The last tile has the longest delay, so its final step marks the end of the whole
        // entrance.
        if (i == kTileCount - 1) {
            steps.push_back(CallFunc::create([this, i](Node* node) { startEndCallback(node, i); }));
        }
        tile->runAction(Sequence::create(steps));
    }
}

void SettingLayer::delayCallback(Node* node, int) {
    if (node && !node->isVisible()) node->setVisible(true);
}

// Lets keys through again and focuses the current tile, which need not be the tile that ran the
// callback.
void SettingLayer::startEndCallback(Node*, int) {
    setStartFlag(false);
    SettingItemLayer* tile = getTile(getCurIndex());
    if (!tile) return;
    tile->stopAllActions();
    tile->runAction(ScaleTo::create(kMoveSeconds, kFocusScale));
    tile->labelShowAnimation();
}

// Shows the caption once the pop has ended. If the focus moves on earlier, restTile stops the old
// tile's actions, so this does not run and the caption stays hidden.
void SettingLayer::operEndCallback(Node*, int index) {
    if (SettingItemLayer* tile = getTile(index)) tile->labelShowAnimation();
}

// ---- focus ----

void SettingLayer::leftArrowOper() {
    if (getStartFlag()) return;
    const int a = getCurIndex();
    const int b = wrap(a - 1);
    // Tile 0 has no neighbour on its left to push; tile 0 newly focused
    // leaves tile 4, across the wrap, alone.
    moveFocus(b, wrap(a - 2), -kNudge, a != 0, b != 0);
}

void SettingLayer::rightArrowOper() {
    if (getStartFlag()) return;
    const int a = getCurIndex();
    const int b = wrap(a + 1);
    // From tile 4 the focus wraps to 0, so the old tile is not nudged. From tile 3 it lands on 4,
    // and the far tile 0 is at the other end of the row, so that one is not nudged.
    moveFocus(b, wrap(a + 2), kNudge, a != kTileCount - 1, a != kTileCount - 2);
}

// Moves the focus to next. The old caption's hiding runs on the label itself, so stopping the
// tile's actions in restTile does not cut it short.
void SettingLayer::moveFocus(int next, int far, float away, bool nudgeOld, bool nudgeFar) {
    const int old = getCurIndex();
    if (SettingItemLayer* tile = getTile(old)) tile->labelHideAnimation();
    // The old tile is pushed back against the direction of the move, the far
    // neighbour along it.
    restTile(old, nudgeOld, -away);
    popTile(next);
    restTile(far, nudgeFar, away);
    setCurIndex(next);
}

void SettingLayer::restTile(int index, bool nudge, float dx) {
    SettingItemLayer* tile = getTile(index);
    if (!tile) return;
    const Vec2 rest = tilePosition(index);
    // A quick key press can interrupt a pop or a nudge halfway, so the tile is first put back at
    // its exact size and place; otherwise it could stay enlarged or shifted.
    tile->stopAllActions();
    tile->setScale(1.0f);
    tile->setPosition(rest);
    if (!nudge) return;
    tile->runAction(Sequence::create({
        MoveTo::create(kMoveSeconds, rest + Vec2(dx, 0)),
        MoveTo::create(kMoveSeconds, rest),
    }));
}

void SettingLayer::popTile(int index) {
    SettingItemLayer* tile = getTile(index);
    if (!tile) return;
    tile->stopAllActions();
    // The tile may still be in the nudge it got as far neighbour of the previous move, so its
    // position is reset before it grows.
    tile->setPosition(tilePosition(index));
    tile->runAction(Sequence::create({
        ScaleTo::create(kMoveSeconds, kPopScale),
        ScaleTo::create(kMoveSeconds, kFocusScale),
        CallFunc::create([this, index](Node* node) { operEndCallback(node, index); }),
    }));
}

// ---- opening a tile ----

void SettingLayer::enterArrowOper(int index) {
    if (getStartFlag()) return;
    // An index of -1 means the focused tile; any other valid index opens that tile without moving
    // the focus.
    const int tile = index == -1 ? getCurIndex() : index;
    if (!validIndex(tile)) return;
    LanguageManager* texts = LanguageManager::getInstance();
    host()->sendEvent("setting", texts->getLocalStringByKey("setting"),
                      texts->getLocalStringByKey(captionKeyForIndex(tile)), "");
    openTile(tile);
}

template <typename Screen>
Screen* SettingLayer::addSubScreen() {
    // Sub-screens draw above the tiles at the default z-order, in the order opened.
    Screen* screen = Screen::create();
    // When creation fails nothing is added and null is returned, so openTile stores only screens
    // that exist.
    if (screen) addChild(screen);
    return screen;
}

void SettingLayer::openTile(int index) {
    switch (index) {
    case TILE_WIFI: {
        host()->sendAccessPointChange(true);
        // Not opened through addSubScreen, because the switch is set from the host's Wi-Fi status
        // before the screen is added.
        WifiMainLayer* wifi = WifiMainLayer::create();
        if (!wifi) return;
        setWifiMainLayer(wifi);
        wifi->updateControlSwitch(host()->getWifiStatus());
        addChild(wifi);
        return;
    }
    case TILE_WALLPAPER:
        if (WallpaperLayer* grid = addSubScreen<WallpaperLayer>()) setWallpaperLayer(grid);
        return;
    case TILE_BOOT_START:
        if (BootStartLayer* boot = addSubScreen<BootStartLayer>()) setBootStartLayer(boot);
        return;
    case TILE_UPDATE: checkUpdate(); return;
    case TILE_ABOUT:
        if (AboutLayer* about = addSubScreen<AboutLayer>()) setAboutLayer(about);
        return;
    default: return;
    }
}

// ---- update check ----

void SettingLayer::checkUpdate() {
    // The loading overlay stays up until checkUpdateResult removes it. The tag sent with the
    // request is what that method looks for in the answer.
    host()->showLoadingLayer();
    host()->checkUpdate(kUpdateTag);
}

void SettingLayer::checkUpdateResult(EventCustom* event) {
    // Comes before the checks, so an empty answer or one with another tag still clears the
    // overlay.
    host()->removeLoadingLayer();
    auto* info = event ? static_cast<VersionUpdateInfo*>(event->getUserData()) : nullptr;
    if (!info || info->getTag() != kUpdateTag) return;
    // The new screen is created before the old one is removed, so a failed creation leaves the old
    // one in place.
    CheckUpdateLayer* check = CheckUpdateLayer::create();
    if (!check) return;
    // A second answer (the viewer dismissed the overlay and asked again)
    // replaces the screen of the first; two would leave one that Back can
    // never reach.
    if (checkUpdateLayer_) checkUpdateLayer_->removeFromParentAndCleanup(true);
    setCheckUpdateLayer(check);
    // The screen deletes its info when it goes, so it gets its own copy and the event's object is
    // left alone. It must be set before either text method below, as both read it.
    check->setVersionUpdateInfo(new VersionUpdateInfo(info));
    const int status = info->getStatus();
    // Status 0 and 2 lead to the offer with its buttons; any other value shows text only.
    if (status == 0 || status == 2) {
        check->showUpdateText();
    } else {
        check->showUnUpdateText();
    }
    addChild(check);
}

// Reuses the same sprite, which keeps its place behind the tiles.
void SettingLayer::updateBg() { SettingBackground::reload(background_); }
