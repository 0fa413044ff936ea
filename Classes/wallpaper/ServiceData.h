#pragma once
// ServiceData: the client of the wallpaper web service.
//
// getWallpaperHotDataVec() sends one HTTP GET to the address the host names
// (PlatformInterface::getHotWallpaperUrl) and returns at once. The request's
// tag is the compact JSON object {"mService":"<service name>"}; when the reply
// comes (on the UI thread) the tag says what it answers, and a hot list is
// parsed and announced as the custom event kWallpaperHotList with a new
// WallpaperDataVec* (Data/ServiceNames.h). The receiver owns the list and
// releases it with deleWallpaperDataVec; with nobody listening (the grid
// closed before the reply) it is released here.
//
// A failed transfer, a non-2xx status or a tag that is not JSON announces
// nothing. A reply that is not a valid hot list announces an empty list.
//
// A singleton without state of its own, kept for the whole run. UI thread only.

#include <string>
#include <vector>

#include "Data/WallpaperData.h"
#include "Data/WallpaperDataVec.h"
#include "engine/core/Ref.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class ServiceData : public engine::Ref {
public:
    static ServiceData* getInstance();

    // Starts the request for the hot-wallpaper list.
    void getWallpaperHotDataVec();
    // GET `url` with `tag` as the request tag; `immediate` sends it at once
    // beside the client's queue, otherwise it waits its turn in the queue.
    void doHttpRequestByGet(const char* url, const char* tag, bool immediate);
    // The completion of every request sent above.
    void onHttpRequestCompletedByGet(engine::HttpClient* client, const engine::HttpResponse& response);

    // The records of a hot-list reply, new and owned by the caller: the
    // built-in wallpaper first, then one per object of "data"."list", in
    // order. Empty unless the body is an object whose "success" is the
    // literal true and whose "data" object holds a "list" array.
    std::vector<WallpaperData*> getWallpaperHotData(std::string& body);
    // Deletes every record of the list, then the list; null is ignored.
    void deleWallpaperDataVec(WallpaperDataVec* list);

    // The wallpaper that ships with the launcher, listed first.
    static constexpr const char* kBuiltInWallpaper = "bg.jpg";

private:
    ServiceData() = default;
    static std::string hotListTag();
};
