// Replies of getAppList, then sorted as the application grid sorts them.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inputChannel().reply = fuzz::text(data, size);
    PlatformInterface* p = PlatformInterface::getInstance();
    p->deleAppInfoDataVec(p->sortAppListByType(p->getApplist()));
    return 0;
}
