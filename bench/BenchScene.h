#pragma once
// What the screen benches share: a fresh scene on a fresh Director, and one
// UI-thread frame (the engine's step and the picture, finished on the GPU by
// a one-pixel read-back) on a headless renderer.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/headless/OffscreenRenderer.h"

inline engine::Scene* freshScene() {
    engine::Director::destroyInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

inline void benchFrame(engine::OffscreenRenderer& renderer) {
    engine::Director* director = engine::Director::getInstance();
    director->tick(static_cast<float>(director->getAnimationInterval()));
    renderer.drawFrame(*director);
    renderer.readPixel(0, 0);
}
