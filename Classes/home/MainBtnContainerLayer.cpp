/*
 * Places the wheel's tiles relative to one index, the tag of the focused tile: index + 1 sits on
 * the upper slot and index - 1 on the lower. A step claims animationFlag in beginStep, starts the
 * tile actions, changes the index at once and is closed by endStep, which may begin a coasting
 * step. Opening and packing claim the same flag, so they cannot overlap a step. The app half keeps
 * one owned record per app button, whose flag decides what OK does. checkTvAndMove has to fill
 * these records before the first openUpOper, because tiles read them while being made.
 */
#include "Classes/home/MainBtnContainerLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/home/HomeDefaults.h"
#include "Classes/home/MainBtnLayer.h"
#include "Classes/home/findPackageName.h"
#include "engine/core/CardinalSplineBy.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/StoredSettings.h"

using namespace engine;

namespace {
// Offsets from the start of each arc, not positions. The last point must equal the distance
// between two slots: (81, 310) + (144, -85) is the focus slot (225, 225), and (225, 225) + (85,
// -144) is the lower slot (310, 81). Moving a slot means changing these points too.
const std::vector<Vec2> kUpperArc = {{0, 0}, {19, -6.2f}, {69, -28.6f}, {119, -62.4f}, {144, -85}};
const std::vector<Vec2> kLowerArc = {{0, 0}, {22.6f, -25}, {56.4f, -75}, {78.8f, -125}, {85, -144}};

// Upper slot to focus slot, and focus slot to lower slot.
Action* upperArc(float d) { return CardinalSplineBy::create(d, kUpperArc, 0); }
Action* lowerArc(float d) { return CardinalSplineBy::create(d, kLowerArc, 0); }
Action* upperArcBack(float d) { return CardinalSplineBy::create(d, kUpperArc, 0)->reverse(); }
Action* lowerArcBack(float d) { return CardinalSplineBy::create(d, kLowerArc, 0)->reverse(); }

// Ends a run on exact values. The arcs are relative, so a tile that started off its slot would
// otherwise end off the next one as well.
Action* placeAt(Vec2 p, float scale) {
    return CallFunc::create([p, scale](Node* n) {
        n->setPosition(p);
        n->setScale(scale);
    });
}

// The duration toggle of the coasting steps, one per direction, kept for
// the life of the process. A whole coast (midpoint step, then 0.15 s step)
// brings it back to 2.
int gCoastToggle[2] = {2, 2};
}  // namespace

MainBtnContainerLayer::~MainBtnContainerLayer() {
    delete tvApp_;
    delete moveApp_;
    delete marketApp_;
}

bool MainBtnContainerLayer::init() {
    if (!Layer::init()) return false;
    hubLogo_ = ScreenSprite::create(kHubLogoImage);
    hubLogo_->setScale(kLogoScale);
    hubLogo_->setPosition(102, 102);
    addChild(hubLogo_);
    // The wheel starts packed, with the logo alone. The first openUpOper makes the tiles, and it
    // refuses to run unless this flag is set.
    packUpFlag = true;
    return true;
}

Color3B MainBtnContainerLayer::getColorByIndex(int index) {
    switch (index) {
    case 0: return {232, 194, 43};
    case 1: return {101, 191, 97};
    case 2: return {40, 205, 199};
    case 3: return {51, 176, 255};
    case 4: return {250, 121, 43};
    default: return {244, 71, 37};
    }
}

// In C++ the result of % takes the sign of the dividend, so n is added before the second %: with
// six tiles, -1 gives 5 and 6 gives 0. With no tiles the index comes back unchanged, which avoids
// a division by zero.
int MainBtnContainerLayer::wrap(int index) const {
    const int n = getBtnCount();
    if (n <= 0) return index;
    return ((index % n) + n) % n;
}

MainBtnLayer* MainBtnContainerLayer::getBtn(int index) const { return getChildByTag<MainBtnLayer>(index); }

MainBtnLayer* MainBtnContainerLayer::tileAt(int index) const { return getBtn(wrap(index)); }

void MainBtnContainerLayer::mainBtnTouchCallback(int index) {
    if (delegate_) delegate_->mainBtnCallback(index);
}

// ---------------------------------------------------------------- tiles

void MainBtnContainerLayer::showBtn(int count) {
    setBtnCount(count);
    for (int i = 0; i < count; ++i) {
        MainBtnLayer* tile = MainBtnLayer::create();
        // A tile that cannot be made leaves a gap in the tags while the count stays the same, so a
        // tile looked up by index has to be tested for null.
        if (!tile) continue;
        tile->showBgByColor(getColorByIndex(i));
        tile->setAnchorPoint({0.5f, 0.5f});
        tile->setIgnoreAnchorPointForPosition(false);
        tile->setTouchDelegate(this);
        tile->setPosition(kParkPoint);
        tile->setTag(i);
        tile->showLabel();
        addChild(tile);
        // Works only now that the tile has its tag and is a child, because it is found again
        // through getBtn.
        showAppOnTile(i);
    }
}

// ---------------------------------------------------------------- steps

// Steps 1 to 3 shared by both directions: refuse while packed or moving,
// run the held-key acceleration, and claim the wheel.
bool MainBtnContainerLayer::beginStep() {
    if (packUpFlag || animationFlag || getBtnCount() <= 0) return false;
    // The first step arms the 1.5 s timer; the flag keeps the steps that follow from arming it
    // again.
    if (!accelerateScheduleFlag) {
        accelerateScheduleFlag = true;
        scheduleOnce(&MainBtnContainerLayer::accelerateSchedule, kAccelerateDelay);
    }
    float d = getBtnAnimationDur();
    // Once the timer has fired, each step takes 0.01 s off, from 0.15 s down to the floor of 0.08
    // s. Coasting is left out because endStep sets the durations then.
    if (accelerateFlag && !resetDurFlag && d > kMinDur) {
        d -= 0.01f;
        if (d < kMinDur) d = kMinDur;
        setBtnAnimationDur(d);
    }
    animationFlag = true;
    return true;
}

// With six tiles and the focus on 4, tile 3 leaves by the exit point, 4 goes to the lower slot, 5
// to the focus slot and 0 enters at the upper slot; the index becomes 5. The tile coming into
// focus carries the callback that ends the step.
void MainBtnContainerLayer::showUpAnimation() {
    if (!beginStep()) return;
    const float d = getBtnAnimationDur();
    const int a = getCurOperIndex();
    const int count = getBtnCount();

    if (MainBtnLayer* lower = tileAt(a - 1)) {
        lower->stopAllActions();
        lower->setPosition(kLowerSlot);
        lower->setScale(1);
        lower->runAction(Sequence::create({MoveTo::create(d, kExitPoint), Place::create(kParkPoint)}));
    }
    if (MainBtnLayer* upper = tileAt(a + 1)) {
        upper->stopAllActions();
        upper->runAction(Sequence::create({
            Spawn::create({upperArc(d), ScaleTo::create(d, MainBtnLayer::kFocusScale)}),
            CallFunc::create([this, count](Node* n) { scaleTopCallback(n, count); }),
        }));
    }
    // With three tiles, a + 2 and a - 1 wrap to the same tile. This block comes later, so it
    // cancels the exit run and the tile enters from the park point instead.
    if (MainBtnLayer* parked = tileAt(a + 2)) {
        parked->stopAllActions();
        parked->setScale(1);
        parked->setPosition(kParkPoint);
        parked->runAction(MoveTo::create(d, kUpperSlot));
    }
    if (MainBtnLayer* focus = tileAt(a)) {
        focus->stopAllActions();
        focus->hideLabelAnimation(d);
        focus->runAction(Sequence::create({
            Spawn::create({lowerArc(d), ScaleTo::create(d, 1)}),
            placeAt(kLowerSlot, 1),
        }));
    }
    // Changed while the tiles are still moving: the index already names the tile coming into
    // focus, and a coasting step begun in endStep continues from there.
    setCurOperIndex(wrap(a + 1));
}

// The opposite turn. With six tiles and the focus on 4, tile 5 goes back to the park point, 4 to
// the upper slot, 3 to the focus slot, and 2 is put on the exit point and climbs to the lower
// slot; the index becomes 3. Here the tile from the lower slot ends the step.
void MainBtnContainerLayer::showDownAnimation() {
    if (!beginStep()) return;
    const float d = getBtnAnimationDur();
    const int a = getCurOperIndex();
    const int count = getBtnCount();

    if (MainBtnLayer* upper = tileAt(a + 1)) {
        upper->stopAllActions();
        upper->setPosition(kUpperSlot);
        upper->setScale(1);
        upper->runAction(Sequence::create({MoveTo::create(d, kParkPoint), Place::create(kParkPoint)}));
    }
    if (MainBtnLayer* lower = tileAt(a - 1)) {
        lower->stopAllActions();
        lower->runAction(Sequence::create({
            Spawn::create({lowerArcBack(d), ScaleTo::create(d, MainBtnLayer::kFocusScale)}),
            CallFunc::create([this, count](Node* n) { scaleBottomReverseCallback(n, count); }),
        }));
    }
    if (MainBtnLayer* parked = tileAt(a - 2)) {
        parked->stopAllActions();
        parked->setScale(1);
        parked->setPosition(kExitPoint);
        parked->runAction(Sequence::create({MoveTo::create(d, kLowerSlot), Place::create(kLowerSlot)}));
    }
    if (MainBtnLayer* focus = tileAt(a)) {
        focus->stopAllActions();
        focus->hideLabelAnimation(d);
        focus->runAction(Sequence::create({
            Spawn::create({upperArcBack(d), ScaleTo::create(d, 1)}),
            placeAt(kUpperSlot, 1),
        }));
    }
    setCurOperIndex(wrap(a - 1));
}

void MainBtnContainerLayer::scaleTopCallback(Node* tile, int countAtStart) { endStep(tile, countAtStart, DIR_UP); }

void MainBtnContainerLayer::scaleBottomReverseCallback(Node* tile, int countAtStart) {
    endStep(tile, countAtStart, DIR_DOWN);
}

void MainBtnContainerLayer::endStep(Node* tile, int countAtStart, Direction dir) {
    tile->setPosition(kFocusSlot);
    tile->setScale(MainBtnLayer::kFocusScale);
    // A callback from a step begun with another number of tiles settles its own tile and leaves
    // the wheel's state as it is.
    if (getBtnCount() != countAtStart) return;

    // Cleared before a coasting step is started below, since beginStep refuses while it is set.
    animationFlag = false;
    if (delegate_) delegate_->mainBtnAnimationEnd();
    float d = getBtnAnimationDur();
    // Names stay hidden while a held key is speeding up the wheel. Releasing the key clears
    // accelerateFlag, so they show again while coasting.
    if (!accelerateFlag) {
        if (auto* btn = dynamic_cast<MainBtnLayer*>(tile)) btn->showLabelAnimation(d);
    }
    if (!resetDurFlag) return;

    // Coasting after an accelerated key was released.
    unschedule(&MainBtnContainerLayer::accelerateSchedule);
    // Cleared together with the timer, which beginStep arms again in each coasting step. Left
    // running, it would set accelerateFlag with no key held.
    accelerateScheduleFlag = false;
    // Back at 0.15 s the coast is over. Whole hundredths are compared, so a tiny rounding
    // difference above 0.15 does not matter.
    if (static_cast<int>(d * 100) == 15) {
        resetDurFlag = false;
        return;
    }
    if (d >= kDefaultDur) return;
    int& toggle = gCoastToggle[dir];
    // Two steps lead back to normal speed. From 0.08 s the first takes 0.08 + 0.07 * 0.5 = 0.115 s
    // and the second the full 0.15 s, after which the test above stops the coast.
    if (toggle == 2) {
        d = d + (kDefaultDur - d) * 0.5f;
        toggle = 1;
    } else {
        d = kDefaultDur;
        toggle = 2;
    }
    // Downward steps are cut to whole hundredths: 0.115 becomes 0.11 here, while an upward step
    // keeps 0.115.
    if (dir == DIR_DOWN) d = std::floor(d * 100) / 100;
    setBtnAnimationDur(d);
    if (dir == DIR_UP) {
        showUpAnimation();
    } else {
        showDownAnimation();
    }
}

// ---------------------------------------------------------------- held keys

void MainBtnContainerLayer::resetBtnAnimationDur() {
    // The wheel does not stop here. The step in progress finds the flag in endStep and coasts from
    // there; until endStep clears it, openUpOper and packUpOper refuse to run.
    resetDurFlag = true;
    accelerateFlag = false;
}

// Cancels a timer that has not fired yet and lets the next step arm a full 1.5 s again. The step
// duration and accelerateFlag are not touched.
void MainBtnContainerLayer::stopAcclerateSchedule() {
    unschedule(&MainBtnContainerLayer::accelerateSchedule);
    accelerateScheduleFlag = false;
}

void MainBtnContainerLayer::accelerateSchedule(float) {
    unschedule(&MainBtnContainerLayer::accelerateSchedule);
    // accelerateScheduleFlag stays set, so later steps of the same key press do not arm the timer
    // again.
    accelerateFlag = true;
}

// ---------------------------------------------------------------- opening

void MainBtnContainerLayer::openUpOper() {
    if (!packUpFlag || animationFlag || resetDurFlag) return;
    animationFlag = true;
    // The tiles are made once; later openings reuse those that packUpOper brought back to the park
    // point.
    if (getBtnCount() <= 0) showBtn(BTN_COUNT);
    showAllAnimation(0);
    hubLogo_->stopAllActions();
    // With six tiles this lasts (6 + 1) * 0.05 = 0.35 s. The last tile reaches the upper slot
    // after about 0.30 s, so the flags change one hop later and no step can start on tiles still
    // opening.
    hubLogo_->runAction(Sequence::create({
        ScaleTo::create(static_cast<float>(getBtnCount() + 1) * kHopDur, 0),
        CallFunc::create([this] {
            packUpFlag = false;
            animationFlag = false;
        }),
    }));
}

// Starts one tile; moveTopCallback starts the next when this one reaches the upper slot. Of six
// tiles, 0 to 2 run through the whole arc, 3 stops on the lower slot, 4 on the focus slot and 5 on
// the upper slot. The call with index equal to the count finishes the opening.
void MainBtnContainerLayer::showAllAnimation(int index) {
    const int n = getBtnCount();
    if (index < n) {
        BTN_ANIMATION_TYPE type = BTN_ANIMATION_OUT;
        if (index == n - 1)
            type = BTN_ANIMATION_TOP;
        else if (index == n - 2)
            type = BTN_ANIMATION_CENTER;
        else if (index == n - 3)
            type = BTN_ANIMATION_BOTTOM;
        if (MainBtnLayer* tile = getBtn(index)) tile->runAction(getAnimationByType(type, index));
        return;
    }
    // Every tile has left the park point: settle on live TV.
    setCurOperIndex(n - 2);
    if (delegate_) delegate_->mainBtnAnimationEnd();
    if (MainBtnLayer* focus = getBtn(getCurOperIndex())) focus->showLabelAnimation(getBtnAnimationDur());
}

// The types share one route and differ in where it is cut off. Equal hop times keep the tiles one
// slot apart while they follow each other.
Action* MainBtnContainerLayer::getAnimationByType(BTN_ANIMATION_TYPE type, int) {
    std::vector<Action*> hops = {
        MoveTo::create(kHopDur, kUpperSlot),
        CallFunc::create([this](Node* n) { moveTopCallback(n); }),
    };
    if (type == BTN_ANIMATION_TOP) return Sequence::create(hops);
    hops.push_back(upperArc(kHopDur));
    if (type == BTN_ANIMATION_CENTER) return Sequence::create(hops);
    hops.push_back(lowerArc(kHopDur));
    if (type == BTN_ANIMATION_BOTTOM) return Sequence::create(hops);
    hops.push_back(MoveTo::create(kHopDur, kExitPoint));
    hops.push_back(Place::create(kParkPoint));
    return Sequence::create(hops);
}

void MainBtnContainerLayer::moveTopCallback(Node* tile) {
    tile->setPosition(kUpperSlot);
    const int next = tile->getTag() + 1;
    // A next index equal to the count is let through, because that last call sets the focus and
    // shows its name.
    if (next <= getBtnCount()) showAllAnimation(next);
}

// ---------------------------------------------------------------- packing up

// The run of a tile from the exit point through the whole arc to the park
// point, after `delay` seconds.
void MainBtnContainerLayer::runPackUpChain(MainBtnLayer* tile, float delay) {
    // The tile may be waiting at the park point, so it is first put on the exit point. Four hops
    // of 0.05 s follow; with delays of 0, 0.05 and 0.10 s the last tile arrives after 0.30 s,
    // together with the end of the logo's growth.
    tile->stopAllActions();
    tile->setPosition(kExitPoint);
    std::vector<Action*> chain;
    if (delay > 0) chain.push_back(DelayTime::create(delay));
    chain.push_back(MoveTo::create(kHopDur, kLowerSlot));
    chain.push_back(Spawn::create({lowerArcBack(kHopDur), ScaleTo::create(kHopDur, MainBtnLayer::kFocusScale)}));
    chain.push_back(Spawn::create({upperArcBack(kHopDur), ScaleTo::create(kHopDur, 1)}));
    chain.push_back(MoveTo::create(kHopDur, kParkPoint));
    tile->runAction(Sequence::create(chain));
}

// Sends the tiles back up the arc: the upper one needs one hop, the focused one two, the lower one
// three, and the others follow through runPackUpChain. With the focus on 4 the order is 5, 4, 3,
// then 2, 1, 0.
void MainBtnContainerLayer::packUpOper() {
    if (packUpFlag || animationFlag || resetDurFlag) return;
    animationFlag = true;
    const int a = getCurOperIndex();

    if (MainBtnLayer* upper = tileAt(a + 1)) {
        upper->stopAllActions();
        upper->runAction(MoveTo::create(kHopDur, kParkPoint));
    }
    if (MainBtnLayer* focus = tileAt(a)) {
        focus->stopAllActions();
        focus->hideLabelAnimation(kHopDur);
        focus->runAction(Sequence::create({
            Spawn::create({upperArcBack(kHopDur), ScaleTo::create(kHopDur, 1)}),
            MoveTo::create(kHopDur, kParkPoint),
        }));
    }
    if (MainBtnLayer* lower = tileAt(a - 1)) {
        lower->stopAllActions();
        lower->runAction(Sequence::create({
            Spawn::create({lowerArcBack(kHopDur), ScaleTo::create(kHopDur, MainBtnLayer::kFocusScale)}),
            Spawn::create({upperArcBack(kHopDur), ScaleTo::create(kHopDur, 1)}),
            MoveTo::create(kHopDur, kParkPoint),
        }));
    }
    // With fewer than six tiles the chains below would run a tile twice.
    const int behind = std::min(getBtnCount() - 3, 3);
    for (int k = 0; k < behind; ++k) {
        if (MainBtnLayer* tile = tileAt(a - 2 - k)) runPackUpChain(tile, kHopDur * static_cast<float>(k));
    }
    hubLogo_->stopAllActions();
    hubLogo_->runAction(Sequence::create({
        ScaleTo::create(0.3f, kLogoScale),
        CallFunc::create([this] {
            packUpFlag = true;
            animationFlag = false;
        }),
    }));
}

// ---------------------------------------------------------------- app buttons

namespace {
struct AppButton {
    int index;             // tile tag
    const char* storeKey;  // stored package name; nullptr: not stored
    const char* labelKey;  // localised label of the default app
    const char* packageName;
    const char* downloadUrl;
    const char* noAppKey;  // localised toast: no such app, none to download
};

// Indexed by AppSlot, so the rows must stay in the order of that enum. The market row has no store
// key and is looked up by its fixed package name alone.
const AppButton kAppButtons[] = {
    {MainBtnContainerLayer::BTN_TV, "main.tv.packagename", "hdp", HomeDefaults::kTvPackageName, HomeDefaults::kTvApkUrl,
     "no_tv_app"},
    {MainBtnContainerLayer::BTN_MOVE, "main.move.packagename", "buding", HomeDefaults::kVideoPackageName,
     HomeDefaults::kVideoApkUrl, "no_video_app"},
    {MainBtnContainerLayer::BTN_MARKET, nullptr, "lumo_market", HomeDefaults::kMarketPackageName,
     HomeDefaults::kMarketApkUrl, "no_market_app"},
};

StoredSettings* settings() { return StoredSettings::getInstance(); }

// The first installed app with the package name, or nullptr.
AppInfoData* findInstalled(AppInfoDataVec* list, const std::string& packageName) {
    if (!list || packageName.empty()) return nullptr;
    auto it = std::find_if(list->items.begin(), list->items.end(), findPackageName(packageName));
    // The result still belongs to the list, so it has to be copied before the list is handed back
    // to the host.
    return it == list->items.end() ? nullptr : *it;
}
}  // namespace

AppInfoData* MainBtnContainerLayer::appRecord(AppSlot slot) const {
    switch (slot) {
    case APP_TV: return getTvAppInfoData();
    case APP_MOVE: return getMoveAppInfoData();
    default: return getMarketAppInfoData();
    }
}

void MainBtnContainerLayer::setAppRecord(AppSlot slot, AppInfoData* app) {
    switch (slot) {
    case APP_TV: setTvAppInfoData(app); break;
    case APP_MOVE: setMoveAppInfoData(app); break;
    default: setMarketAppInfoData(app); break;
    }
}

void MainBtnContainerLayer::setTvAppInfoData(AppInfoData* app) {
    // Setting the record already held must not delete it, or the member would point to freed
    // memory.
    if (tvApp_ != app) delete tvApp_;
    tvApp_ = app;
}

void MainBtnContainerLayer::setMoveAppInfoData(AppInfoData* app) {
    if (moveApp_ != app) delete moveApp_;
    moveApp_ = app;
}

void MainBtnContainerLayer::setMarketAppInfoData(AppInfoData* app) {
    if (marketApp_ != app) delete marketApp_;
    marketApp_ = app;
}

// The caller takes ownership. Flag 1 marks an app still to be downloaded; appBtnAction takes 0 as
// ready to open, 2 as a failed download and 3 as a file ready to install.
AppInfoData* MainBtnContainerLayer::makeDefaultRecord(AppSlot slot) const {
    const AppButton& button = kAppButtons[slot];
    auto* app = new AppInfoData();
    app->setPackageName(button.packageName);
    app->setAppFlag(1);
    if (packageSource_) {
        app->setLabel(localText(button.labelKey));
        app->setDownloadUrl(button.downloadUrl);
    } else {
        // Nothing to download: the button keeps its own name.
        app->setLabel(localText(MainBtnLayer::labelKeyForIndex(button.index)));
    }
    return app;
}

// A stored name is the only one looked for; the preferred apps are tried only while nothing is
// stored. If the stored app is gone, the default record takes its place, and the stored name
// becomes the default's, or empty when there is no package source.
void MainBtnContainerLayer::chooseStartApp(AppSlot slot, AppInfoDataVec* installed) {
    const AppButton& button = kAppButtons[slot];
    AppInfoData* found = nullptr;
    std::string stored;
    if (!button.storeKey) {
        found = findInstalled(installed, button.packageName);
    } else {
        stored = settings()->getStringForKey(button.storeKey, "");
        if (!stored.empty()) {
            found = findInstalled(installed, stored);
        } else {
            PlatformInterface* host = PlatformInterface::getInstance();
            const std::vector<std::string> preferred = slot == APP_TV ? host->getTvList() : host->getMoveList();
            for (const std::string& packageName : preferred) {
                if ((found = findInstalled(installed, packageName))) break;
            }
        }
    }
    setAppRecord(slot, found ? new AppInfoData(found) : makeDefaultRecord(slot));
    // Without a package source no default app is kept as the choice: the
    // next start looks at the preferred apps again.
    const std::string keep = found || packageSource_ ? appRecord(slot)->getPackageName() : std::string();
    // Stored writes are durable (a sync to disk each): the same name is not
    // written again at every start, in the frame that shows the home screen.
    if (button.storeKey && keep != stored) settings()->setStringForKey(button.storeKey, keep);
}

void MainBtnContainerLayer::checkTvAndMove() {
    AppInfoDataVec* installed = PlatformInterface::getInstance()->getApplist();
    if (!installed) return;
    // Asked before the choices are made, because both the default record and the name that is
    // stored depend on it.
    packageSource_ = PlatformInterface::getInstance()->hasPackageSource();
    chooseStartApp(APP_TV, installed);
    chooseStartApp(APP_MOVE, installed);
    chooseStartApp(APP_MARKET, installed);
    PlatformInterface::getInstance()->deleAppInfoDataVec(installed);
}

// The record's name on its tile, and the install hint while it is not
// installed (called as each tile is made).
void MainBtnContainerLayer::showAppOnTile(int index) {
    for (int slot = 0; slot < APP_SLOT_COUNT; ++slot) {
        if (kAppButtons[slot].index != index) continue;
        AppInfoData* app = appRecord(static_cast<AppSlot>(slot));
        MainBtnLayer* tile = getBtn(index);
        if (!app || !tile) return;
        tile->showLabel(app->getLabel());
        if (app->getAppFlag() == 1 && packageSource_) {
            tile->setIconVisible(false);
            tile->setProgressLabel(localText("install"));
        }
    }
}

void MainBtnContainerLayer::tvBtnAction() { appBtnAction(APP_TV); }
void MainBtnContainerLayer::moveBtnAction() { appBtnAction(APP_MOVE); }
void MainBtnContainerLayer::marketBtnAction() { appBtnAction(APP_MARKET); }

void MainBtnContainerLayer::appBtnAction(AppSlot slot) {
    AppInfoData* app = appRecord(slot);
    if (!app) return;
    PlatformInterface* host = PlatformInterface::getInstance();
    switch (app->getAppFlag()) {
    // The file is already there from an earlier download, so OK starts the installation again
    // without another download.
    case 3: host->installAllApk(app->getFilePath().c_str()); break;
    case 1:
    case 2:
        if (!packageSource_) {
            host->showToastLayer(localText(kAppButtons[slot].noAppKey));
            break;
        }
        if (MainBtnLayer* tile = getBtn(kAppButtons[slot].index)) {
            tile->showLabel(app->getLabel());
            tile->setIconVisible(false);
            tile->showProgressAnimation();
            tile->setProgressLabel(localText("downloading"));
        }
        host->downloadApk(app->getDownloadUrl().c_str(), nullptr);
        break;
    case 0: host->openApp(app->getPackageName().c_str(), app->getClassName().c_str()); break;
    default: break;
    }
}

void MainBtnContainerLayer::downloadApkCallback(DownLoadApkData* data) {
    if (!data) return;
    const bool finished = data->getStatus() == 1;
    if (!finished) {
        PlatformInterface::getInstance()->showToastLayer(localText("download_fail_again"));
    }
    // An installed app has no download address: a report without one
    // must not touch it.
    if (data->getUrl().empty()) return;
    for (int slot = 0; slot < APP_SLOT_COUNT; ++slot) {
        AppInfoData* app = appRecord(static_cast<AppSlot>(slot));
        if (!app || app->getDownloadUrl() != data->getUrl()) continue;
        if (MainBtnLayer* tile = getBtn(kAppButtons[slot].index)) {
            tile->setIconVisible(false);
            // Shown after a failure as well: flag 2 makes the next OK download again, while flag 3
            // makes it install the file.
            tile->setProgressLabel(localText("install"));
            tile->stopProgressAnimation();
        }
        if (finished) {
            app->setAppFlag(3);
            app->setFilePath(data->getFilePath());
            PlatformInterface::getInstance()->installAllApk(app->getFilePath().c_str());
        } else {
            app->setAppFlag(2);
            app->setFilePath("");
        }
    }
}

// Matches by package name and keeps a copy. The argument is still read after the old record is
// destroyed, so it must not be one of the records held here.
void MainBtnContainerLayer::installApkCallback(AppInfoData* app) {
    if (!app || app->getPackageName().empty()) return;
    for (int slot = 0; slot < APP_SLOT_COUNT; ++slot) {
        AppInfoData* record = appRecord(static_cast<AppSlot>(slot));
        if (!record || record->getPackageName() != app->getPackageName()) continue;
        const AppButton& button = kAppButtons[slot];
        if (MainBtnLayer* tile = getBtn(button.index)) {
            tile->setProgressLabel("");
            // Installed some other way while still downloading: the copy
            // below has no download address, so no report would stop it.
            tile->stopProgressAnimation();
            tile->setIconVisible(true);
            tile->showLabel(app->getLabel());
        }
        setAppRecord(static_cast<AppSlot>(slot), new AppInfoData(app));
        if (button.storeKey) settings()->setStringForKey(button.storeKey, app->getPackageName());
    }
}

void MainBtnContainerLayer::unInstallApkCallback(AppInfoData* app) {
    if (!app || app->getPackageName().empty()) return;
    for (int slot = 0; slot < APP_SLOT_COUNT; ++slot) {
        AppInfoData* record = appRecord(static_cast<AppSlot>(slot));
        if (!record || record->getPackageName() != app->getPackageName()) continue;
        const AppButton& button = kAppButtons[slot];
        // The button falls back to a default record instead of having none. With a package source
        // OK can then download it; without one, an empty name is stored, so the next start goes
        // through the preferred apps.
        AppInfoData* fallback = makeDefaultRecord(static_cast<AppSlot>(slot));
        setAppRecord(static_cast<AppSlot>(slot), fallback);
        if (MainBtnLayer* tile = getBtn(button.index)) {
            tile->showLabel(fallback->getLabel());
            tile->setIconVisible(!packageSource_);
            tile->setProgressLabel(packageSource_ ? localText("install") : "");
        }
        if (button.storeKey) {
            settings()->setStringForKey(button.storeKey, packageSource_ ? fallback->getPackageName() : "");
        }
    }
}

void MainBtnContainerLayer::tvBtnChangeAction(AppInfoData* app) { changeApp(APP_TV, app); }
void MainBtnContainerLayer::moveBtnChangeAction(AppInfoData* app) { changeApp(APP_MOVE, app); }

void MainBtnContainerLayer::changeApp(AppSlot slot, AppInfoData* app) {
    const AppButton& button = kAppButtons[slot];
    MainBtnLayer* tile = getBtn(button.index);
    // Before the tiles exist nothing is changed, neither the record nor the stored name.
    if (!app || !tile) return;
    setAppRecord(slot, new AppInfoData(app));
    tile->setIconVisible(true);
    tile->setProgressLabel("");
    tile->stopProgressAnimation();
    tile->showLabel(app->getLabel());
    // Stored so that chooseStartApp looks for this app at the next start.
    if (button.storeKey) settings()->setStringForKey(button.storeKey, app->getPackageName());
}
