// Replies of getAccessPointBySSID.
#include "Classes/Data/WifiDetailData.h"
#include "fuzz/FuzzSupport.h"

// The getter's result belongs to the caller, so it is deleted before the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inputChannel().reply = fuzz::text(data, size);
    delete PlatformInterface::getInstance()->getAccessPointBySSID("fuzz");
    return 0;
}
