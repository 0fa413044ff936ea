#pragma once
// Scene: the root of a node tree that the Director runs. Its content size is
// the window size in design units.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create() { return engine::create<Scene>(); }
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

}  // namespace engine
