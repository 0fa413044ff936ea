#pragma once
// BoxContext: what the parts of a host share: the box file, the remembered
// state, the way to the launcher, the box's clock and timeline, and the
// worker thread. The host (DesktopBox, the system host) owns all of them;
// the parts keep a reference. Everything but the worker and the messenger is UI-thread only.

#include <functional>
#include <string>

#include "host/common/BoxClock.h"
#include "host/common/BoxConfig.h"
#include "host/common/BoxState.h"
#include "host/common/BoxTimeline.h"
#include "host/common/BoxWorker.h"
#include "host/common/HostMessenger.h"

namespace desktop {

struct BoxContext {
    const BoxConfig& config;
    BoxState& state;
    HostMessenger& messenger;
    BoxTimeline& timeline;
    BoxClock& clock;
    BoxWorker& worker;
    std::string dataDir;
    std::function<void()> persist;  // writes the state file

    // Runs `task` on the UI thread after `seconds` of box time.
    BoxTimeline::Id later(double seconds, std::function<void()> task) {
        return timeline.at(clock.elapsedSeconds() + seconds, std::move(task));
    }
};

}  // namespace desktop
