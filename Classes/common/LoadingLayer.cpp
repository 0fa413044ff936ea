/*
 * Keeps a wave running through five bars by letting each bar's action start the next. init closes
 * the remote-control gate, builds the bars with their index as tag and starts bar 0; from then on
 * scaleAnimation and scaleCallback call each other through the tags until the layer goes, and the
 * destructor reopens the gate.
 */
#include "Classes/common/LoadingLayer.h"

#include "Classes/Data/PlatformInterface.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

namespace {
constexpr uint8_t kDimAlpha = 85;
constexpr int kBarWidth = 24;
constexpr int kBarHeight = 54;
constexpr float kBarSpacing = 32;
// Four gaps of 32 plus one bar's width of 24.
constexpr float kStripWidth = 152;  // five bars, 32 apart
constexpr float kStretchTime = 0.24f;
}  // namespace

bool LoadingLayer::init() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor({0, 0, 0, kDimAlpha}, win.width, win.height)) {
        return false;
    }
    PlatformInterface::getInstance()->setRemoteController(false);

    auto* white = new engine::Texture2D();
    white->initWithColor(kBarWidth, kBarHeight, {255, 255, 255, 255});
    for (int i = 0; i < kBarCount; ++i) {
        engine::Sprite* bar = engine::Sprite::createWithTexture(white);
        // Bar positions are centres, hence the half bar width: in a 1280-wide window they run from
        // 576 to 704, even about 640.
        bar->setPosition((win.width - kStripWidth) / 2 + kBarWidth / 2.0f + kBarSpacing * i, win.height / 2);
        addChild(bar, 0, i);
    }
    white->release();  // the bars hold it
    scaleCallback(nullptr, -1);
    return true;
}

LoadingLayer::~LoadingLayer() {
    // Asks for an existing instance so that destruction does not create one.
    if (PlatformInterface* platform = PlatformInterface::getInstanceIfExists()) {
        platform->setRemoteController(true);
        platform->loadingLayerDestroyed(this);
    }
}

void LoadingLayer::scaleCallback(engine::Node*, int tag) {
    int next = tag == kBarCount - 1 ? 0 : tag + 1;
    if (engine::Node* bar = getChildByTag(next)) {
        scaleAnimation(bar);
    }
}

void LoadingLayer::scaleAnimation(engine::Node* bar) {
    int tag = bar->getTag();
    bar->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kStretchTime, 1, 2),
        engine::CallFunc::create([this, tag](engine::Node* node) { scaleCallback(node, tag); }),
        engine::ScaleTo::create(kStretchTime, 1, 1),
    }));
}
