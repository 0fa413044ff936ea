#pragma once
// What the screen benches share: a fresh scene on a fresh Director, one
// UI-thread frame (the engine's step and the picture, finished on the GPU by
// a one-pixel read-back) on a headless renderer, and icon files for many apps.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// A new folder in /tmp named after `bench` holding icon0.png … icon<count-1>.png,
// copies of the demo box's icons (so each decodes on its own); empty when it
// cannot be made.
inline std::filesystem::path makeBenchIcons(const std::string& bench, int count) {
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/" + bench + "_XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (!made) return {};
    fs::path dir(made);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(fs::path(LUMO_SOURCE_DIR) / "host/desktop/demo/icons")) {
        if (entry.path().extension() == ".png") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    if (sources.empty()) return {};
    for (int i = 0; i < count; ++i) {
        fs::copy_file(sources[static_cast<size_t>(i) % sources.size()], dir / ("icon" + std::to_string(i) + ".png"));
    }
    return dir;
}
