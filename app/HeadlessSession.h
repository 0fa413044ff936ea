#pragma once
// HeadlessSession: the launcher without a window. Time is simulated: each
// frame steps the Director by its frame interval, and the box's clock runs
// on the Director's total time, so a run gives the same result every time.
// Frames are drawn offscreen, when a script asks for a screenshot.
//
// Before each frame the box's worker finishes what it was asked (downloads,
// blurs), so their results arrive on the frame after the request, whatever
// the machine's speed.

#include <memory>
#include <string>

#include "app/ScriptStage.h"

namespace engine {
class OffscreenRenderer;
}

namespace lumo {

class HostLoop;

class HeadlessSession : public ScriptStage {
public:
    // nullptr, with the reason in `error`, when offscreen drawing cannot start.
    static std::unique_ptr<HeadlessSession> create(std::string* error);
    ~HeadlessSession() override;

    // The box time source of a headless run: the Director's total time.
    static double simulatedSeconds();

    // The host the frames step along with (not owned; nullptr for none).
    void setHost(HostLoop* host) { host_ = host; }

    void frame() override;
    bool saveShot(const std::string& path, std::string* error) override;

private:
    HeadlessSession() = default;

    std::unique_ptr<engine::OffscreenRenderer> renderer_;
    HostLoop* host_ = nullptr;
};

}  // namespace lumo
