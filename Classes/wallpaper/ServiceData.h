#pragma once
// ServiceData: the client of the wallpaper web service.
//
// getWallpaperHotDataVec() sends one HTTP GET to the address the host names
// (PlatformInterface::getHotWallpaperUrl) and returns at once. It goes out
// at once on a thread of its own, so a store opened again does not wait
// behind the request of one closed while the service hung. The request's
// tag is the compact JSON object {"mService":"<service name>","mTag":"<n>"},
// n numbering the requests; when the reply comes (on the UI thread) the tag
// says what it answers, and a hot list is parsed and announced as the custom
// event kWallpaperHotList with a new WallpaperDataVec* (Data/ServiceNames.h).
// The receiver owns the list and releases it with deleWallpaperDataVec; with
// nobody listening (the grid closed before the reply) it is released here.
//
// Only the answer to the newest request is announced, and none once
// forgetHotListRequest() was called (the store closed): a late answer to an
// older request is dropped. A failed transfer (no answer, a non-2xx status,
// a body over the client's cap) announces the event with a null list, so the
// store can say so. A request sent by hand with a tag of no "mTag" is
// answered as it comes, and its failure announces nothing; so does a tag
// that is not JSON. A reply that is
// not a valid hot list announces an empty list. A list of more than
// kMaxHotWallpapers entries is cut there (and logged).
//
// A singleton kept for the whole run. UI thread only.

#include <string>
#include <vector>

#include "Classes/Data/WallpaperData.h"
#include "Classes/Data/WallpaperDataVec.h"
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
    // Whatever answer is still to come is dropped when it comes.
    void forgetHotListRequest() { awaitedHotList_ = 0; }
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
    // Entries of a hot list taken; the rest are ignored. A store of
    // thousands of rows is no use from a remote, and a hostile list of a
    // hundred thousand would cost seconds and tens of megabytes.
    static constexpr int kMaxHotWallpapers = 2000;

private:
    ServiceData() = default;
    static std::string hotListTag(int request);
    void announceHotList(WallpaperDataVec* list);

    int lastHotList_ = 0;     // number of the newest request sent
    int awaitedHotList_ = 0;  // the one whose answer is announced, 0 for none
};
