#pragma once
// One progress report of the self-update package download.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class DownloadStatus : public engine::Ref {
public:
    DownloadStatus();
    ~DownloadStatus() override;

    // The host's download status.
    virtual int getStatus() const { return status_; }
    virtual void setStatus(int status) { status_ = status; }
    // Progress as reported by the host.
    virtual int getProgress() const { return progress_; }
    virtual void setProgress(int progress) { progress_ = progress; }
    // Where the package is being stored.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string filePath) { filePath_ = std::move(filePath); }

private:
    int status_ = 0;
    int progress_ = 0;
    std::string filePath_;
};
