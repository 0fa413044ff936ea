#include "apps/findAppItem.h"

#include "Data/AppInfoData.h"
#include "apps/AppItemLayer.h"
#include "apps/findAppInfoData.h"

bool findAppItem::operator()(const AppItemLayer* item) const {
    return item && findAppInfoData(target_)(item->getAppInfoData());
}
