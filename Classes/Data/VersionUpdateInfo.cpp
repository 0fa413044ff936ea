/*
 * Copies through virtual getters, so a derived source's overrides count, while the setters called
 * during construction are this class's own.
 */
#include "Classes/Data/VersionUpdateInfo.h"

VersionUpdateInfo::VersionUpdateInfo() = default;

VersionUpdateInfo::VersionUpdateInfo(VersionUpdateInfo* source) {
    if (!source) {
        return;
    }
    // A new field needs a line here, or copies will carry its default.
    setTag(source->getTag());
    setStatus(source->getStatus());
    setFileSize(source->getFileSize());
    setUpdateTime(source->getUpdateTime());
    setMd5(source->getMd5());
    setReportUrl(source->getReportUrl());
    setUpdateUrl(source->getUpdateUrl());
    setUpdateInfo(source->getUpdateInfo());
    setVersionCode(source->getVersionCode());
    setVersionName(source->getVersionName());
}

VersionUpdateInfo::~VersionUpdateInfo() = default;
