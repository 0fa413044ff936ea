#include "common/LoadingLayer.h"

#include "Data/PlatformInterface.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

using namespace engine;

namespace {
constexpr float kBarWidth = 24;
constexpr float kBarHeight = 54;
constexpr float kBarPitch = 32;
constexpr float kStripWidth = 152;   // 5 bars of 24, 4 gaps of 8
constexpr float kWaveStep = 0.24f;
}  // namespace

LoadingLayer::~LoadingLayer() {
    PlatformInterface* platform = PlatformInterface::getInstance();
    platform->setRemoteController(true);
    platform->loadingLayerDestroyed(this);
}

bool LoadingLayer::init() {
    const Size win = Director::getInstance()->getWinSize();
    if (!initWithColor(Color4B(0, 0, 0, 85), win.width, win.height)) return false;
    PlatformInterface::getInstance()->setRemoteController(false);

    auto* texture = new Texture2D();
    texture->initWithColor(static_cast<int>(kBarWidth), static_cast<int>(kBarHeight),
                           Color4B(255, 255, 255, 255));
    for (int i = 0; i < kBarCount; ++i) {
        Sprite* bar = Sprite::createWithTexture(texture);
        bar->setPosition((win.width - kStripWidth) / 2 + kBarWidth / 2 + kBarPitch * static_cast<float>(i),
                         win.height / 2);
        addChild(bar, 0, i);
    }
    texture->release();
    scaleCallback(nullptr, -1);
    return true;
}

void LoadingLayer::scaleCallback(Node*, int tag) {
    const int next = tag == kBarCount - 1 ? 0 : tag + 1;
    if (Node* bar = getChildByTag(next)) scaleAnimation(bar);
}

void LoadingLayer::scaleAnimation(Node* bar) {
    const int tag = bar->getTag();
    bar->runAction(Sequence::create({
        ScaleTo::create(kWaveStep, 1, 2),
        CallFunc::create([this, tag](Node* n) { scaleCallback(n, tag); }),
        ScaleTo::create(kWaveStep, 1, 1),
    }));
}
