#include "Data/AppInfoData.h"

AppInfoData::AppInfoData() = default;

AppInfoData::AppInfoData(AppInfoData* source) {
    if (!source) {
        return;
    }
    setType(source->getType());
    setPackageName(source->getPackageName());
    setClassName(source->getClassName());
    setIconPath(source->getIconPath());
    setLabel(source->getLabel());
    setVerName(source->getVerName());
    setVerCode(source->getVerCode());
    setDownloadUrl(source->getDownloadUrl());
    setIndex(source->getIndex());
    setAppFlag(source->getAppFlag());
    setFilePath(source->getFilePath());
}

AppInfoData::~AppInfoData() = default;
