// The requests answered with records, the parsers that turn host JSON into
// records, the disposal and ordering of record lists, and the look-up of
// cached service images.
#include <utility>

#include "Data/HostJson.h"
#include "Data/HostRequest.h"
#include "Data/MyMd5/MyMd5.h"
#include "Data/PlatformInterface.h"
#include "engine/core/FileUtils.h"
#include "rapidjson/document.h"

namespace {

void fillAppInfo(AppInfoData& app, const rapidjson::Value& object) {
    std::string s;
    int n;
    if (HostJson::readString(object, "verName", s)) app.setVerName(s);
    if (HostJson::readString(object, "iconPath", s)) app.setIconPath(s);
    if (HostJson::readInt(object, "verCode", n)) app.setVerCode(n);
    if (HostJson::readString(object, "pkgName", s)) app.setPackageName(s);
    if (HostJson::readString(object, "className", s)) app.setClassName(s);
    if (HostJson::readString(object, "label", s)) app.setLabel(s);
    if (HostJson::readInt(object, "type", n)) app.setType(n);
}

void fillWifiInfo(WifiInfo& wifi, const rapidjson::Value& object) {
    std::string s;
    int n;
    bool b;
    if (HostJson::readString(object, "ssid", s)) wifi.setSsid(s);
    if (HostJson::readInt(object, "level", n)) wifi.setLevel(n);
    if (HostJson::readString(object, "state", s)) wifi.setState(s);
    if (HostJson::readBool(object, "lock", b)) wifi.setLock(b);
    if (HostJson::readInt(object, "networkId", n)) wifi.setNetworkId(n);
}

void fillWifiDetail(WifiDetailData& detail, const rapidjson::Value& object) {
    std::string s;
    int n;
    if (HostJson::readString(object, "sub_title", s)) detail.setSubTitle(s);
    if (HostJson::readInt(object, "sub_security", n)) detail.setSubSecurity(n);
    if (HostJson::readString(object, "sub_wifiStatus", s)) detail.setSubWifiStatus(s);
    if (HostJson::readString(object, "sub_detailState", s)) detail.setSubDetailState(s);
    if (HostJson::readString(object, "sub_ip", s)) detail.setSubIp(s);
    if (HostJson::readString(object, "sub_mask", s)) detail.setSubMask(s);
    if (HostJson::readString(object, "sub_dnsServer", s)) detail.setSubDnsServer(s);
    if (HostJson::readString(object, "sub_gateway", s)) detail.setSubGateway(s);
}

// A name that can only mean a file directly inside a search directory.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

// ---- requests answered with records ----

AppInfoDataVec* PlatformInterface::getApplist() {
    HostRequest r("app", "getAppList");
    rapidjson::Document reply;
    if (!HostJson::parse(send(r), reply) || !reply.IsObject()) {
        return nullptr;
    }
    return anlyAppList(reply);
}

WifiInfoVec* PlatformInterface::getAccessPoints() {
    HostRequest r("wifi", "getAccessPoints");
    rapidjson::Document reply;
    if (!HostJson::parse(send(r), reply)) {
        return nullptr;
    }
    const rapidjson::Value* data = HostJson::objectMember(reply, "data");
    return data ? anlyAccessPoints(*data) : nullptr;
}

WifiDetailData* PlatformInterface::getAccessPointBySSID(const char* ssid) {
    HostRequest r("wifi", "getAccessPointBySSID");
    r.addString("ssid", ssid ? ssid : "");
    auto* detail = new WifiDetailData();
    rapidjson::Document reply;
    if (HostJson::parse(send(r), reply)) {
        if (const rapidjson::Value* data = HostJson::objectMember(reply, "data")) {
            fillWifiDetail(*detail, *data);
        }
    }
    return detail;
}

std::string PlatformInterface::getDownloadImage(const std::string& url, int tag,
                                                const std::string& service,
                                                const std::string& savePath) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Addresses come from a web service: only a plain name (the built-in
    // "bg.jpg") may stand for a file itself, never a path.
    if (isPlainFileName(url) && !files->fullPathForResourceName(url).empty()) {
        return url;
    }
    std::string fileName = MyMd5::GetMD5OfString(url) + ".jpg";
    if (!files->fullPathForResourceName(fileName).empty()) {
        return fileName;
    }
    HostRequest r("download", "downloadImage");
    send(r.addString("url", url)
             .addInt("tag", tag)
             .addString("service", service)
             .addString("fileName", fileName)
             .addString("savePath", savePath));
    return "";
}

// ---- parsers ----

AppInfoData* PlatformInterface::anlyAppInfo(const rapidjson::Value& msg) {
    auto* app = new AppInfoData();
    if (const rapidjson::Value* data = HostJson::objectMember(msg, "data")) {
        fillAppInfo(*app, *data);
    }
    return app;
}

AppInfoDataVec* PlatformInterface::anlyAppList(const rapidjson::Value& msg) {
    auto* list = new AppInfoDataVec();
    const rapidjson::Value* data = HostJson::objectMember(msg, "data");
    const rapidjson::Value* apps = data ? HostJson::member(*data, "list") : nullptr;
    if (apps && apps->IsArray()) {
        list->items.reserve(apps->Size());
        for (const rapidjson::Value& element : apps->GetArray()) {
            if (element.IsObject()) {
                auto* app = new AppInfoData();
                fillAppInfo(*app, element);
                list->items.push_back(app);
            }
        }
    }
    return list;
}

WifiInfoVec* PlatformInterface::anlyAccessPoints(const rapidjson::Value& value) {
    auto* list = new WifiInfoVec();
    const rapidjson::Value* points = HostJson::member(value, "list");
    if (points && points->IsArray()) {
        list->items.reserve(points->Size());
        for (const rapidjson::Value& element : points->GetArray()) {
            if (element.IsObject()) {
                auto* wifi = new WifiInfo();
                fillWifiInfo(*wifi, element);
                list->items.push_back(wifi);
            }
        }
    }
    return list;
}

// ---- record lists ----

void PlatformInterface::deleAppInfoDataVec(AppInfoDataVec* list) {
    if (!list) {
        return;
    }
    for (AppInfoData*& app : list->items) {
        delete app;
        app = nullptr;
    }
    list->items.clear();
    delete list;
}

void PlatformInterface::deleWifiInfoVec(WifiInfoVec* list) {
    if (!list) {
        return;
    }
    for (WifiInfo*& wifi : list->items) {
        delete wifi;
        wifi = nullptr;
    }
    list->items.clear();
    delete list;
}

AppInfoDataVec* PlatformInterface::sortAppListByType(AppInfoDataVec* list) {
    if (!list || list->items.empty()) {
        return list;
    }
    // Exactly this exchange procedure: screens rely on the order it gives
    // among records of the same category. Null slots count as category 0.
    auto& items = list->items;
    auto category = [](const AppInfoData* app) { return app ? app->getType() : 0; };
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (category(items[i]) < category(items[j])) {
                std::swap(items[i], items[j]);
            }
        }
    }
    return list;
}
