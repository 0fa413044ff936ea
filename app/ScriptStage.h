#pragma once
// ScriptStage: what a script runs on. The headless session is the real one;
// tests give the runner a stage of their own.

#include <string>

namespace lumo {

struct ScriptStage {
    virtual ~ScriptStage() = default;
    // One frame interval of simulated time, with whatever the host does in it.
    virtual void frame() = 0;
    // Draws the current frame and writes it as a PNG; false, with the reason
    // in `error`, when it cannot.
    virtual bool saveShot(const std::string& path, std::string* error) = 0;
};

}  // namespace lumo
