// The requests answered with records, the parsers that turn host JSON into
// records, the disposal and ordering of record lists, and the look-up of
// cached service images.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <rapidjson/document.h>
#include "Classes/Data/ExchangeOrder.h"
#include "Classes/Data/HostJson.h"
#include "Classes/Data/HostRequest.h"
#include "Classes/Data/MyMd5/MyMd5.h"
#include "Classes/Data/PlatformInterface.h"
#include "engine/core/FileUtils.h"

namespace {

// An app list has hundreds of these: its members are walked once.
enum AppField { kVerName, kIconPath, kVerCode, kPkgName, kClassName, kLabel, kType };
// Positions must match AppField, since the walk reports a member by its index here: "pkgName"
// stands at 3 and kPkgName is 3. Adding a field means the same place in both, and a case in
// fillAppInfo.
constexpr std::string_view kAppFields[] = {"verName", "iconPath", "verCode", "pkgName", "className", "label", "type"};

// With `text` (the message text the document was parsed from, in place)
// the record's strings are views of it instead of copies: no heap block per
// field, and the record keeps the text alive.
void fillAppInfo(AppInfoData& app, const rapidjson::Value& object,
                 const std::shared_ptr<const std::string>& text = nullptr) {
    // Without a text both bounds are null, and readText then copies every string.
    const char* begin = text ? text->data() : nullptr;
    const char* end = text ? text->data() + text->size() : nullptr;
    bool viewed = false;
    auto readText = [&](const rapidjson::Value& value, AppInfoData::Text field, void (AppInfoData::*set)(std::string)) {
        if (!value.IsString()) return;
        const char* s = value.GetString();
        const size_t n = value.GetStringLength();
        // A view is taken only if the whole string lies inside the text. A string the parser keeps
        // elsewhere would die with the document, so it is copied through the setter instead.
        if (begin && s >= begin && s + n <= end) {
            app.viewText(field, std::string_view(s, n));
            viewed = true;
        } else {
            (app.*set)(std::string(s, n));
        }
    };
    // Members come in the order the host wrote them. One that is missing or has the wrong type
    // leaves the record's own default in place.
    HostJson::readNamed(object, kAppFields, [&](size_t field, const rapidjson::Value& value) {
        int n;
        switch (field) {
        case kVerName: readText(value, AppInfoData::Text::VerName, &AppInfoData::setVerName); break;
        case kIconPath: readText(value, AppInfoData::Text::IconPath, &AppInfoData::setIconPath); break;
        case kVerCode:
            if (HostJson::asInt(value, n)) app.setVerCode(n);
            break;
        case kPkgName: readText(value, AppInfoData::Text::PackageName, &AppInfoData::setPackageName); break;
        case kClassName: readText(value, AppInfoData::Text::ClassName, &AppInfoData::setClassName); break;
        case kLabel: readText(value, AppInfoData::Text::Label, &AppInfoData::setLabel); break;
        case kType:
            if (HostJson::asInt(value, n)) app.setType(n);
            break;
        }
    });
    // The record takes its share of the text only if some field views it. Without this share the
    // views would dangle once the caller lets go of the message; without views it would keep the
    // text in memory for nothing.
    if (viewed) app.shareText(text);
}

// Each setter runs only after a successful read, so an absent member keeps the record's default.
// The string is moved out each time and is used again only after the next successful read has
// refilled it.
void fillWifiInfo(WifiInfo& wifi, const rapidjson::Value& object) {
    std::string s;
    int n;
    bool b;
    if (HostJson::readString(object, "ssid", s)) wifi.setSsid(std::move(s));
    if (HostJson::readInt(object, "level", n)) wifi.setLevel(n);
    if (HostJson::readString(object, "state", s)) wifi.setState(std::move(s));
    if (HostJson::readBool(object, "lock", b)) wifi.setLock(b);
    if (HostJson::readInt(object, "networkId", n)) wifi.setNetworkId(n);
}

// Same pattern as fillWifiInfo: a partial answer fills what it has and leaves the other fields
// alone.
void fillWifiDetail(WifiDetailData& detail, const rapidjson::Value& object) {
    std::string s;
    int n;
    if (HostJson::readString(object, "sub_title", s)) detail.setSubTitle(std::move(s));
    if (HostJson::readInt(object, "sub_security", n)) detail.setSubSecurity(n);
    if (HostJson::readString(object, "sub_wifiStatus", s)) detail.setSubWifiStatus(std::move(s));
    if (HostJson::readString(object, "sub_detailState", s)) detail.setSubDetailState(std::move(s));
    if (HostJson::readString(object, "sub_ip", s)) detail.setSubIp(std::move(s));
    if (HostJson::readString(object, "sub_mask", s)) detail.setSubMask(std::move(s));
    if (HostJson::readString(object, "sub_dnsServer", s)) detail.setSubDnsServer(std::move(s));
    if (HostJson::readString(object, "sub_gateway", s)) detail.setSubGateway(std::move(s));
}

// A name that can only mean a file directly inside a search directory.
bool isPlainFileName(const std::string& name) {
    // "bg.jpg" passes; "", "img/bg.jpg" and "../bg.jpg" do not. Two dots in a row are refused
    // anywhere, so "a..b.jpg" fails as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// ---- requests answered with records ----

AppInfoDataVec* PlatformInterface::getApplist() {
    HostRequest r("app", "getAppList");
    // The document is parsed in place and its strings point into this buffer, so the buffer is
    // declared first and outlives it.
    std::string text = send(r);
    rapidjson::Document reply;
    if (!HostJson::parseInPlace(text, reply) || !reply.IsObject()) {
        // Null means there was no usable answer. An object without a list gives an empty list
        // instead, so callers have to handle both.
        return nullptr;
    }
    return anlyAppList(reply);
}

// Null when the reply is not JSON or has no "data" object; otherwise a list, perhaps empty, which
// the caller disposes of with deleWifiInfoVec.
WifiInfoVec* PlatformInterface::getAccessPoints() {
    HostRequest r("wifi", "getAccessPoints");
    std::string text = send(r);
    rapidjson::Document reply;
    if (!HostJson::parseInPlace(text, reply)) {
        return nullptr;
    }
    const rapidjson::Value* data = HostJson::objectMember(reply, "data");
    return data ? anlyAccessPoints(*data) : nullptr;
}

// Never returns null: when the host gives no usable answer the caller receives a default record,
// which it owns. A null ssid is sent as an empty string.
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

// A non-empty result names a file that can be found now. An empty one means the download was only
// requested, and the picture is not available yet.
std::string PlatformInterface::getDownloadImage(const std::string& url, int tag, const std::string& service,
                                                const std::string& savePath) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Addresses come from a web service: only a plain name (the built-in
    // "bg.jpg") may stand for a file itself, never a path.
    if (isPlainFileName(url) && !files->fullPathForResourceName(url).empty()) {
        return url;
    }
    // The name depends on the address alone, so asking for the same address again looks for the
    // same file and a stored picture is not requested twice.
    std::string fileName = MyMd5::GetMD5OfString(url) + ".jpg";
    if (!files->fullPathForResourceName(fileName).empty()) {
        return fileName;
    }
    HostRequest r("download", "downloadImage");
    // The host is told the very name looked up above, so that a later call can find the file under
    // it. The reply is not used.
    send(r.addString("url", url)
             .addInt("tag", tag)
             .addString("service", service)
             .addString("fileName", fileName)
             .addString("savePath", savePath));
    return "";
}

// ---- parsers ----

AppInfoData* PlatformInterface::anlyAppInfo(const rapidjson::Value& msg) {
    // The caller owns the record, which stays at its defaults when the message has no "data"
    // object.
    auto* app = new AppInfoData();
    if (const rapidjson::Value* data = HostJson::objectMember(msg, "data")) {
        fillAppInfo(*app, *data);
    }
    return app;
}

// Returns a list in every case, empty when "data" or its "list" array is missing. The caller owns
// the list and its records and frees both through deleAppInfoDataVec. Given a text, it must be the
// one msg was parsed from, or no string will fall inside it.
AppInfoDataVec* PlatformInterface::anlyAppList(const rapidjson::Value& msg,
                                               const std::shared_ptr<const std::string>& text) {
    auto* list = new AppInfoDataVec();
    const rapidjson::Value* data = HostJson::objectMember(msg, "data");
    const rapidjson::Value* apps = data ? HostJson::member(*data, "list") : nullptr;
    if (apps && apps->IsArray()) {
        list->items.reserve(apps->Size());
        for (const rapidjson::Value& element : apps->GetArray()) {
            // Anything but an object is skipped without leaving a null slot: of [{…}, 5, {…}] two
            // records remain, in the host's order.
            if (element.IsObject()) {
                auto* app = new AppInfoData();
                fillAppInfo(*app, element, text);
                list->items.push_back(app);
            }
        }
    }
    return list;
}

// Takes the "data" object itself, unlike anlyAppList, which takes the whole message and looks up
// "data" on its own.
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
    // The list holds plain pointers, so each record is deleted here before the list goes. Pointers
    // to records kept elsewhere are invalid afterwards.
    for (AppInfoData*& app : list->items) {
        delete app;
        app = nullptr;
    }
    list->items.clear();
    delete list;
}

// Frees the records along with the list, as deleAppInfoDataVec does; a null list is accepted.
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

// Hands back the pointer it was given, so ownership does not change and the result must not be
// freed in addition to the argument. Another sorting algorithm may replace the exchange only if it
// leaves records of equal type in the same order.
AppInfoDataVec* PlatformInterface::sortAppListByType(AppInfoDataVec* list) {
    if (!list || list->items.empty()) {
        return list;
    }
    // Exactly the exchange procedure's order (ExchangeOrder.h): screens rely
    // on the order it gives among records of the same category. Null slots
    // count as category 0.
    exchangeOrderByCategory(list->items, [](const AppInfoData* app) { return app ? app->getType() : 0; });
    return list;
}
