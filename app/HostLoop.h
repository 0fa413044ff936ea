#pragma once
// HostLoop: what a session does with the host besides its requests: let it
// run what is due (update(), every frame or a few times a second, on the UI
// thread) and wait for its worker (waitForIdle(), before a headless frame and
// at shutdown). Launcher wraps whichever host the run uses.

namespace lumo {

class HostLoop {
public:
    virtual ~HostLoop() = default;
    virtual void update() = 0;
    virtual void waitForIdle() = 0;
};

// The loop of any host with update() and waitForIdle().
template <class Host>
class HostLoopOf : public HostLoop {
public:
    explicit HostLoopOf(Host& host) : host_(host) {}
    void update() override { host_.update(); }
    void waitForIdle() override { host_.waitForIdle(); }

private:
    Host& host_;
};

}  // namespace lumo
