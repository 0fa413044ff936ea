#pragma once
// The names of the wallpaper service's requests. Each name is also the
// custom event that delivers the request's result:
//
//   kWallpaperHotList   WallpaperDataVec*  the hot-wallpaper list
//   kWallpaperThumb     ServiceImage*      a thumbnail, loaded into the texture cache
//   kWallpaperBigImage  ServiceImage*      a full-size wallpaper, loaded likewise
//
// A loaded image is announced under the service its record names, and that
// name comes from the host: only the image services may carry a
// ServiceImage, so that no record reaches a handler expecting another type.

#include <string>

namespace ServiceNames {

inline constexpr const char* kWallpaperHotList = "zar.iveruz.lumo.service.wallpaper.hot.type";
inline constexpr const char* kWallpaperThumb = "zar.iveruz.lumo.service.wallpaper.hot.type.image";
inline constexpr const char* kWallpaperBigImage = "zar.iveruz.lumo.service.wallpaper.hot.big.image";

// True for the services whose events carry a ServiceImage.
inline bool isImageService(const std::string& service) {
    return service == kWallpaperThumb || service == kWallpaperBigImage;
}

}  // namespace ServiceNames
