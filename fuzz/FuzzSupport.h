#pragma once
// Shared set-up of the harnesses: an engine to deliver events, listeners that
// free what receivers must free (so that any leak the sanitizer reports is
// the bridge's own), and a host channel that answers with the fuzz input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace fuzz {

inline void installReleasingListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    PlatformInterface* p = PlatformInterface::getInstance();
    dispatcher->addCustomEventListener("android.version.update", [](engine::EventCustom* e) {
        delete static_cast<VersionUpdateInfo*>(e->getUserData());
    });
    dispatcher->addCustomEventListener("android.app.update.list", [p](engine::EventCustom* e) {
        p->deleAppInfoDataVec(static_cast<AppInfoDataVec*>(e->getUserData()));
    });
    for (const char* name : {"android.app.add", "android.app.DELETE"}) {
        dispatcher->addCustomEventListener(
            name, [](engine::EventCustom* e) { delete static_cast<AppInfoData*>(e->getUserData()); });
    }
    dispatcher->addCustomEventListener("android.wifi.list.change.action", [p](engine::EventCustom* e) {
        p->deleWifiInfoVec(static_cast<WifiInfoVec*>(e->getUserData()));
    });
}

// Answers every request with the current input.
class InputChannel : public HostChannel {
public:
    std::string reply;
    std::string request(const std::string&) override { return reply; }
};

inline InputChannel& inputChannel() {
    static InputChannel channel;
    setHostChannel(&channel);
    return channel;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
