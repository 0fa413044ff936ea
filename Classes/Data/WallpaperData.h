#pragma once
// One wallpaper of the wallpaper service.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class WallpaperData : public engine::Ref {
public:
    WallpaperData();
    ~WallpaperData() override;

    // Display title.
    virtual std::string getTitle() const { return title_; }
    virtual void setTitle(std::string title) { title_ = std::move(title); }
    // Full-size image address.
    virtual std::string getUrl() const { return url_; }
    virtual void setUrl(std::string url) { url_ = std::move(url); }
    // 720p image address.
    virtual std::string getUrl_720p() const { return url_720p_; }
    virtual void setUrl_720p(std::string url_720p) { url_720p_ = std::move(url_720p); }
    // Thumbnail address.
    virtual std::string getThumb() const { return thumb_; }
    virtual void setThumb(std::string thumb) { thumb_ = std::move(thumb); }
    // Hit count.
    virtual int64_t getHits() const { return hits_; }
    virtual void setHits(int64_t hits) { hits_ = hits; }
    // Download-tracking address.
    virtual std::string getDl_track() const { return dl_track_; }
    virtual void setDl_track(std::string dl_track) { dl_track_ = std::move(dl_track); }
    // 1 on the built-in default wallpaper entry listed first.
    virtual int getFlag() const { return flag_; }
    virtual void setFlag(int flag) { flag_ = flag; }

private:
    std::string title_;
    std::string url_;
    std::string url_720p_;
    std::string thumb_;
    int64_t hits_ = 0;
    std::string dl_track_;
    int flag_ = -1;
};
