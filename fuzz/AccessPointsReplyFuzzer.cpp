// Replies of getAccessPoints.
#include "fuzz/FuzzSupport.h"

// The list goes back through deleWifiInfoVec, the same release the shared Wi-Fi listener uses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inputChannel().reply = fuzz::text(data, size);
    PlatformInterface* p = PlatformInterface::getInstance();
    p->deleWifiInfoVec(p->getAccessPoints());
    return 0;
}
