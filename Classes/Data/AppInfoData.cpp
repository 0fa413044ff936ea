/*
 * Builds and copies application records. Copying reads the source through its getters and writes
 * through the setters, so the copy holds its own strings and does not take over the source's
 * shared message text.
 */
#include "Classes/Data/AppInfoData.h"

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

// Hand the backing text to shareText() as well, since nothing here checks that `text` lies in it.
void AppInfoData::viewText(Text field, std::string_view text) {
    switch (field) {
    case Text::PackageName: packageName_.view(text); break;
    case Text::ClassName: className_.view(text); break;
    case Text::IconPath: iconPath_.view(text); break;
    case Text::Label: label_.view(text); break;
    case Text::VerName: verName_.view(text); break;
    }
}
