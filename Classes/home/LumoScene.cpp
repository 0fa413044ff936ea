/*
 * Builds the scene from the top down, root layer first, then the logo inside it; when the logo
 * cannot be made, the scene is returned without it.
 */
#include "Classes/home/LumoScene.h"

#include "Classes/home/LogoLayer.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

engine::Scene* LumoScene::createScene() {
    LUMO_LOGD("LumoScene::createScene line = %d", 19);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* root = engine::Layer::create();
    root->setName(kRootLayerName);
    scene->addChild(root);
    LUMO_LOGD("LumoScene::createScene line = %d", 25);

    if (LogoLayer* logo = LogoLayer::create()) {
        root->addChild(logo, kLogoZOrder);
    }
    return scene;
}
