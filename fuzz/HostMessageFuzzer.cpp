// Host messages: any text through the message entry. Images that a message
// hands to the loader are loaded and delivered (to nobody, so released)
// before the next input.
#include "engine/core/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzz::installReleasingListeners(), true);
    (void)ready;
    lumoHostMessage(fuzz::text(data, size));
    engine::Director* director = engine::Director::getInstance();
    director->getTextureCache()->waitForPendingLoads();
    director->drainUiTasks();
    return 0;
}
