#include "wallpaper/ServiceData.h"

#include "Data/HostJson.h"
#include "Data/PlatformInterface.h"
#include "Data/ServiceNames.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace {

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

std::string ServiceData::hotListTag() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("mService");
    writer.String(ServiceNames::kWallpaperHotList);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void ServiceData::getWallpaperHotDataVec() {
    const std::string tag = hotListTag();
    const std::string url = PlatformInterface::getInstance()->getHotWallpaperUrl();
    doHttpRequestByGet(url.c_str(), tag.c_str(), false);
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
    if (!response.succeeded) {
        LUMO_LOGW("ServiceData: request failed (status %ld): %s", response.statusCode,
                  response.error.c_str());
        return;
    }
    if (response.tag.empty()) {
        return;
    }
    rapidjson::Document tag;
    if (!HostJson::parse(response.tag, tag)) {
        return;
    }
    std::string service;
    if (tag.IsObject()) {
        HostJson::readString(tag, "mService", service);
    }
    if (service != ServiceNames::kWallpaperHotList) {
        return;
    }
    std::string body = response.body;
    auto* list = new WallpaperDataVec();
    list->items = getWallpaperHotData(body);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (!events->hasListenersForCustomEvent(service)) {
        deleWallpaperDataVec(list);   // the grid closed before the reply
        return;
    }
    events->dispatchCustomEvent(service, list);   // the receiver keeps it
}

std::vector<WallpaperData*> ServiceData::getWallpaperHotData(std::string& body) {
    std::vector<WallpaperData*> records;
    rapidjson::Document reply;
    if (!HostJson::parse(body, reply) || !reply.IsObject()) {
        return records;
    }
    const rapidjson::Value* success = HostJson::member(reply, "success");
    const rapidjson::Value* data = HostJson::objectMember(reply, "data");
    const rapidjson::Value* list = data ? HostJson::member(*data, "list") : nullptr;
    if (!success || !success->IsTrue() || !list || !list->IsArray()) {
        return records;
    }
    records.reserve(list->Size() + 1);
    records.push_back(builtInWallpaper());
    for (const rapidjson::Value& element : list->GetArray()) {
        if (element.IsObject()) {   // anything else is no wallpaper: skipped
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
