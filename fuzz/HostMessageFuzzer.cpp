// Host messages: any text through the message entry.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzz::installReleasingListeners(), true);
    (void)ready;
    lumoHostMessage(fuzz::text(data, size));
    return 0;
}
