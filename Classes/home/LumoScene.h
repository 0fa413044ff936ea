#pragma once
// LumoScene: makes the home scene, the one scene of the whole run. It holds
// the root layer "homeLayer", parent of every screen and overlay, with the
// start-up logo in it.

namespace engine {
class Scene;
}

class LumoScene {
public:
    static constexpr const char* kRootLayerName = "homeLayer";
    static constexpr int kLogoZOrder = 2;

    virtual ~LumoScene() = default;
    // A new, auto-released scene with the root layer and the logo in place.
    static engine::Scene* createScene();
};
