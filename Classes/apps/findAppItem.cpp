/*
 * Rejects a null tile, then lets findAppInfoData judge the tile's record, null included.
 */
#include "Classes/apps/findAppItem.h"

#include "Classes/Data/AppInfoData.h"
#include "Classes/apps/AppItemLayer.h"
#include "Classes/apps/findAppInfoData.h"

bool findAppItem::operator()(const AppItemLayer* item) const {
    return item && findAppInfoData(target_)(item->getAppInfoData());
}
