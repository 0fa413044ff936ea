// PlatformInterface: the toast and loading overlays over every screen.

#include "Data/PlatformInterface.h"
#include "common/LoadingLayer.h"
#include "common/ToastLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {
constexpr int kLoadingZOrder = 3;
constexpr int kToastZOrder = 4;
constexpr float kToastBottom = 210;

engine::Node* homeLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName("homeLayer") : nullptr;
}
}  // namespace

void PlatformInterface::showToastLayer(const std::string& text) {
    engine::Node* root = homeLayer();
    if (!root) return;
    ToastLayer* toast = ToastLayer::create();
    if (!toast) return;
    toast->showToast(text);
    const float width = engine::Director::getInstance()->getWinSize().width;
    toast->setPosition(width / 2 - toast->getContentSize().width / 2, kToastBottom);
    root->addChild(toast, kToastZOrder);
}

void PlatformInterface::showLoadingLayer() {
    if (loadingLayer_) return;
    engine::Node* root = homeLayer();
    if (!root) return;
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) return;
    loadingLayer_ = loading;
    root->addChild(loading, kLoadingZOrder);
}

void PlatformInterface::removeLoadingLayer() {
    if (!loadingLayer_) return;
    engine::Node* root = homeLayer();
    if (!root) return;
    LoadingLayer* loading = loadingLayer_;
    loadingLayer_ = nullptr;
    root->removeChild(loading, true);
}

void PlatformInterface::loadingLayerDestroyed(LoadingLayer* layer) {
    if (loadingLayer_ == layer) loadingLayer_ = nullptr;
}
