/*
 * Fetches the hot-wallpaper list over HTTP and hands it to whoever listens for its event. A
 * request gets a number, which travels in its tag and is compared with the awaited number when the
 * reply returns. Accepted replies are parsed into new records and dispatched as a list whose
 * ownership passes to the receiver. A null list means the transfer failed, while an empty one
 * means the reply was not a usable hot list, so listeners must handle both.
 */
#include "Classes/wallpaper/ServiceData.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Classes/Data/HostJson.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ServiceNames.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"

namespace {

// The one file name serves as thumbnail and as both picture sizes. Flag 1 is set here, while
// records read from a reply keep the default flag.
WallpaperData* builtInWallpaper() {
    auto* record = new WallpaperData();
    record->setThumb(ServiceData::kBuiltInWallpaper);
    record->setUrl(ServiceData::kBuiltInWallpaper);
    record->setUrl_720p(ServiceData::kBuiltInWallpaper);
    record->setFlag(1);
    return record;
}

// One element of "list"; members absent or of another type keep the defaults.
WallpaperData* wallpaperFrom(const rapidjson::Value& element) {
    auto* record = new WallpaperData();
    // One string serves all the reads; a setter runs only when its own read succeeded, so a
    // missing member cannot pick up the previous one's text.
    std::string s;
    int64_t hits;
    if (HostJson::readString(element, "title", s)) record->setTitle(s);
    if (HostJson::readString(element, "url", s)) record->setUrl(s);
    if (HostJson::readString(element, "url_720p", s)) record->setUrl_720p(s);
    if (HostJson::readString(element, "thumb", s)) record->setThumb(s);
    if (HostJson::readInt64(element, "hits", hits)) record->setHits(hits);
    if (HostJson::readString(element, "dl_track", s)) record->setDl_track(s);
    return record;
}

}  // namespace

ServiceData* ServiceData::getInstance() {
    static ServiceData* instance = new ServiceData();
    return instance;
}

// The number is written as a JSON string because the completion reads it back with readString and
// compares it as text: request 3 gives "mTag":"3".
std::string ServiceData::hotListTag(int request) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("mService");
    writer.String(ServiceNames::kWallpaperHotList);
    writer.Key("mTag");
    writer.String(std::to_string(request).c_str());
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void ServiceData::getWallpaperHotDataVec() {
    // Numbers start at 1, leaving 0 to mean that nothing is awaited. After two calls 2 is awaited,
    // so an answer tagged "1" is dropped. Forgetting a request does not turn the counter back, so
    // the next one is 3 and a late answer to 2 still fails to match.
    awaitedHotList_ = ++lastHotList_;
    const std::string tag = hotListTag(awaitedHotList_);
    const std::string url = PlatformInterface::getInstance()->getHotWallpaperUrl();
    doHttpRequestByGet(url.c_str(), tag.c_str(), true);
}

void ServiceData::doHttpRequestByGet(const char* url, const char* tag, bool immediate) {
    engine::HttpRequest request;
    request.url = url ? url : "";
    request.tag = tag ? tag : "";
    request.callback = [](engine::HttpClient* client, const engine::HttpResponse& response) {
        ServiceData::getInstance()->onHttpRequestCompletedByGet(client, response);
    };
    engine::HttpClient* client = engine::HttpClient::getInstance();
    if (immediate) {
        client->sendImmediate(std::move(request));
    } else {
        client->send(std::move(request));
    }
}

void ServiceData::onHttpRequestCompletedByGet(engine::HttpClient*, const engine::HttpResponse& response) {
    if (response.tag.empty()) {
        return;
    }
    rapidjson::Document tag;
    if (!HostJson::parse(response.tag, tag)) {
        return;
    }
    std::string service, request;
    if (tag.IsObject()) {
        HostJson::readString(tag, "mService", service);
        HostJson::readString(tag, "mTag", request);
    }
    if (service != ServiceNames::kWallpaperHotList) {
        return;
    }
    // A numbered request (getWallpaperHotDataVec) must be the one awaited;
    // one without a number (sent by hand) is answered as it comes.
    const bool numbered = !request.empty();
    if (numbered) {
        if (awaitedHotList_ == 0 || request != std::to_string(awaitedHotList_)) {
            LUMO_LOGI("ServiceData: dropped the answer to an earlier hot-list request");
            return;
        }
        // Cleared before anything is announced, so that a listener that starts a new request from
        // the event keeps its new number; clearing afterwards would wipe it.
        awaitedHotList_ = 0;
    }
    if (!response.succeeded) {
        LUMO_LOGW("ServiceData: request failed (status %ld): %s", response.statusCode, response.error.c_str());
        if (numbered) announceHotList(nullptr);
        return;
    }
    // The response is const and the parser may rewrite the text, so it works on a copy.
    std::string body = response.body;
    auto* list = new WallpaperDataVec();
    list->items = getWallpaperHotData(body);
    announceHotList(list);
}

// Takes over the list in either case: it is deleted here or passed to the listener. Null, the sign
// of a failed transfer, is fine on both paths.
void ServiceData::announceHotList(WallpaperDataVec* list) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (!events->hasListenersForCustomEvent(ServiceNames::kWallpaperHotList)) {
        deleWallpaperDataVec(list);  // the grid closed before the reply
        return;
    }
    events->dispatchCustomEvent(ServiceNames::kWallpaperHotList, list);  // the receiver keeps it
}

std::vector<WallpaperData*> ServiceData::getWallpaperHotData(std::string& body) {
    std::vector<WallpaperData*> records;
    rapidjson::Document reply;
    // Only the surrogate error earns a second parse, since it is the one the replacement can cure.
    // Any other error falls through to the check below.
    if (!HostJson::parse(body, reply) && reply.GetParseError() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
        // A title holding half of a surrogate pair ("\ud800", as some JSON
        // writers put an unpaired one) would take the whole list with it.
        HostJson::replaceLoneSurrogates(body);
        HostJson::parse(body, reply);
    }
    if (reply.HasParseError() || !reply.IsObject()) {
        return records;
    }
    const rapidjson::Value* success = HostJson::member(reply, "success");
    const rapidjson::Value* data = HostJson::objectMember(reply, "data");
    const rapidjson::Value* list = data ? HostJson::member(*data, "list") : nullptr;
    if (!success || !success->IsTrue() || !list || !list->IsArray()) {
        return records;
    }
    // The cut counts array positions, not records: of 2500 entries the first 2000 are looked at,
    // and if 10 of those are not objects, 1990 records follow the built-in one.
    const size_t taken = std::min<size_t>(list->Size(), kMaxHotWallpapers);
    if (taken < list->Size()) {
        LUMO_LOGW("ServiceData: the hot list has %u entries; the first %zu are shown", list->Size(), taken);
    }
    records.reserve(taken + 1);
    records.push_back(builtInWallpaper());
    for (size_t i = 0; i < taken; ++i) {
        const rapidjson::Value& element = (*list)[static_cast<rapidjson::SizeType>(i)];
        if (element.IsObject()) {  // anything else is no wallpaper: skipped
            records.push_back(wallpaperFrom(element));
        }
    }
    return records;
}

void ServiceData::deleWallpaperDataVec(WallpaperDataVec* list) {
    if (!list) {
        return;
    }
    for (WallpaperData*& record : list->items) {
        delete record;
        record = nullptr;
    }
    list->items.clear();
    delete list;
}
