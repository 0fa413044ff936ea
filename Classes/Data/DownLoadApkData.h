#pragma once
// The end of a package download asked for with downloadApk.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class DownLoadApkData : public engine::Ref {
public:
    DownLoadApkData();
    ~DownLoadApkData() override;

    // The requested download URL; receivers match it against their records.
    virtual std::string getUrl() const { return url_; }
    virtual void setUrl(std::string url) { url_ = std::move(url); }
    // Where the host saved the package.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string filePath) { filePath_ = std::move(filePath); }
    // 1: the download succeeded; anything else: it failed.
    virtual int getStatus() const { return status_; }
    virtual void setStatus(int status) { status_ = status; }

private:
    std::string url_;
    std::string filePath_;
    int status_ = 0;
};
