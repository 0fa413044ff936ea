#pragma once
// The result of blurring an image for the background: the host's
// "blurImageFile" report, or one the wallpaper preview makes itself.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class BlurData : public engine::Ref {
public:
    BlurData();
    ~BlurData() override;

    // Image to use as the background.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string filePath) { filePath_ = std::move(filePath); }
    // True when the blurred image was produced.
    virtual bool getResult() const { return result_; }
    virtual void setResult(bool result) { result_ = result; }

private:
    std::string filePath_;
    bool result_ = false;
};
