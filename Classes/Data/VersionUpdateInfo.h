#pragma once
// One answer to a self-update check.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class VersionUpdateInfo : public engine::Ref {
public:
    VersionUpdateInfo();
    // Every field read from `source` through its getters; a null source
    // gives a default record.
    explicit VersionUpdateInfo(VersionUpdateInfo* source);
    ~VersionUpdateInfo() override;

    // The tag the checker sent, echoed by the host.
    virtual std::string getTag() const { return tag_; }
    virtual void setTag(std::string tag) { tag_ = std::move(tag); }
    // The host's update status.
    virtual int getStatus() const { return status_; }
    virtual void setStatus(int status) { status_ = status; }
    // Package size in bytes.
    virtual int getFileSize() const { return fileSize_; }
    virtual void setFileSize(int fileSize) { fileSize_ = fileSize; }
    // Release time as text.
    virtual std::string getUpdateTime() const { return updateTime_; }
    virtual void setUpdateTime(std::string updateTime) { updateTime_ = std::move(updateTime); }
    // MD5 digest of the package.
    virtual std::string getMd5() const { return md5_; }
    virtual void setMd5(std::string md5) { md5_ = std::move(md5); }
    // Report address.
    virtual std::string getReportUrl() const { return reportUrl_; }
    virtual void setReportUrl(std::string reportUrl) { reportUrl_ = std::move(reportUrl); }
    // Package download address.
    virtual std::string getUpdateUrl() const { return updateUrl_; }
    virtual void setUpdateUrl(std::string updateUrl) { updateUrl_ = std::move(updateUrl); }
    // Release notes, lines separated by "\r\n".
    virtual std::string getUpdateInfo() const { return updateInfo_; }
    virtual void setUpdateInfo(std::string updateInfo) { updateInfo_ = std::move(updateInfo); }
    // Version number of the offered package.
    virtual int getVersionCode() const { return versionCode_; }
    virtual void setVersionCode(int versionCode) { versionCode_ = versionCode; }
    // Version name for display.
    virtual std::string getVersionName() const { return versionName_; }
    virtual void setVersionName(std::string versionName) { versionName_ = std::move(versionName); }

private:
    std::string tag_;
    int status_ = -1;
    int fileSize_ = -1;
    std::string updateTime_;
    std::string md5_;
    std::string reportUrl_;
    std::string updateUrl_;
    std::string updateInfo_;
    int versionCode_ = -1;
    std::string versionName_;
};
