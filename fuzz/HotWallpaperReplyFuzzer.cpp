// Replies of the wallpaper web service: parsed into the hot list and
// released as the wallpaper grid releases it.
#include "Classes/Data/WallpaperDataVec.h"
#include "Classes/wallpaper/ServiceData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body = fuzz::text(data, size);
    ServiceData* service = ServiceData::getInstance();
    auto* list = new WallpaperDataVec();
    list->items = service->getWallpaperHotData(body);
    service->deleWallpaperDataVec(list);
    return 0;
}
