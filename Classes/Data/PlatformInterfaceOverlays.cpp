// The toast and loading overlays, children of the root layer "homeLayer".
#include "Classes/Data/PlatformInterface.h"
#include "Classes/common/LoadingLayer.h"
#include "Classes/common/ToastLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kLoadingZOrder = 3;
constexpr int kToastZOrder = 4;
constexpr float kToastBottom = 210;

}  // namespace

engine::Node* PlatformInterface::homeLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName("homeLayer") : nullptr;
}

void PlatformInterface::showToastLayer(const std::string& text) {
    engine::Node* home = homeLayer();
    if (!home) {
        return;
    }
    ToastLayer* toast = ToastLayer::create();
    toast->showToast(text);
    float width = engine::Director::getInstance()->getWinSize().width;
    toast->setPosition(width / 2 - toast->getContentSize().width / 2, kToastBottom);
    home->addChild(toast, kToastZOrder);
}

void PlatformInterface::showLoadingLayer() {
    if (loadingLayer_) {
        return;
    }
    engine::Node* home = homeLayer();
    if (!home) {
        return;
    }
    loadingLayer_ = LoadingLayer::create();
    home->addChild(loadingLayer_, kLoadingZOrder);
}

void PlatformInterface::removeLoadingLayer() {
    if (!loadingLayer_) {
        return;
    }
    engine::Node* home = homeLayer();
    if (!home) {
        return;  // kept, so a later call can still remove it
    }
    LoadingLayer* layer = loadingLayer_;
    loadingLayer_ = nullptr;
    home->removeChild(layer, true);
}

void PlatformInterface::loadingLayerDestroyed(LoadingLayer* layer) {
    // Also when the home layer is torn down with the overlay still in it:
    // the record must never point at a freed layer.
    if (loadingLayer_ == layer) {
        loadingLayer_ = nullptr;
    }
}
