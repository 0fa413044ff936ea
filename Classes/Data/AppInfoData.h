#pragma once
// One application, installed or offered for download.
//
// Installation state (appFlag) as the main buttons use it: 0 installed;
// 1 not installed, to be downloaded from the download URL; 2 the last
// download failed; 3 downloaded to the file path, installation requested.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class AppInfoData : public engine::Ref {
public:
    AppInfoData();
    // Every field read from `source` through its getters; a null source
    // gives a default record.
    explicit AppInfoData(AppInfoData* source);
    ~AppInfoData() override;

    // The host's category number; higher numbers are listed first.
    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    // Package name.
    virtual std::string getPackageName() const { return packageName_; }
    virtual void setPackageName(std::string packageName) { packageName_ = std::move(packageName); }
    // Launch activity class.
    virtual std::string getClassName() const { return className_; }
    virtual void setClassName(std::string className) { className_ = std::move(className); }
    // Path of the icon image file.
    virtual std::string getIconPath() const { return iconPath_; }
    virtual void setIconPath(std::string iconPath) { iconPath_ = std::move(iconPath); }
    // Display name.
    virtual std::string getLabel() const { return label_; }
    virtual void setLabel(std::string label) { label_ = std::move(label); }
    // Version name.
    virtual std::string getVerName() const { return verName_; }
    virtual void setVerName(std::string verName) { verName_ = std::move(verName); }
    // Version number.
    virtual int getVerCode() const { return verCode_; }
    virtual void setVerCode(int verCode) { verCode_ = verCode; }
    // Where to download the package when it is not installed.
    virtual std::string getDownloadUrl() const { return downloadUrl_; }
    virtual void setDownloadUrl(std::string downloadUrl) { downloadUrl_ = std::move(downloadUrl); }
    // Position number kept by the screen that lists the record.
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    // Installation state, see above.
    virtual int getAppFlag() const { return appFlag_; }
    virtual void setAppFlag(int appFlag) { appFlag_ = appFlag; }
    // Local path of a downloaded package.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string filePath) { filePath_ = std::move(filePath); }

private:
    int type_ = 0;
    std::string packageName_;
    std::string className_;
    std::string iconPath_;
    std::string label_;
    std::string verName_;
    int verCode_ = 0;
    std::string downloadUrl_;
    int index_ = 0;
    int appFlag_ = 0;
    std::string filePath_;
};
