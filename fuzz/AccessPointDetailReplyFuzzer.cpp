// Replies of getAccessPointBySSID.
#include "Data/WifiDetailData.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inputChannel().reply = fuzz::text(data, size);
    delete PlatformInterface::getInstance()->getAccessPointBySSID("fuzz");
    return 0;
}
