#include "Classes/Data/HostMessageDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <rapidjson/document.h>
#include "Classes/Data/BlurData.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/Data/DownloadStatus.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/HostJson.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/PowerActions.h"
#include "Classes/Data/RequestLog.h"
#include "Classes/Data/ServiceImage.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {

using rapidjson::Value;
// The parsed nodes of a message of 500 apps take about 130 KiB.
constexpr size_t kDocumentBlockBytes = 256 * 1024;

// The text of the message being handled, parsed in place, which records
// may share (handle() sets it while its routes run; a message handled
// within another's delivery puts the outer one back after it).
std::shared_ptr<const std::string> g_messageText;

// The allocator of a message's document. Its nodes go into a block kept
// from message to message (a list of hundreds of apps fits), so a message
// does not take heap pages from the system and give them back each time; a
// message handled while another is (a receiver that sends one) gets a pool
// of its own. Outlives the document.
class DocumentPool {
public:
    DocumentPool() : usesBlock_(!blockInUse_) {
        if (usesBlock_) {
            pool_.emplace(block_, sizeof block_);
            blockInUse_ = true;
        } else {
            pool_.emplace();
        }
    }
    ~DocumentPool() {
        if (usesBlock_) blockInUse_ = false;
    }
    DocumentPool(const DocumentPool&) = delete;
    DocumentPool& operator=(const DocumentPool&) = delete;
    rapidjson::MemoryPoolAllocator<>* allocator() { return &*pool_; }

private:
    static inline bool blockInUse_ = false;
    alignas(std::max_align_t) static inline char block_[kDocumentBlockBytes];
    bool usesBlock_;
    std::optional<rapidjson::MemoryPoolAllocator<>> pool_;
};

// Makes `text` g_messageText for its lifetime, then puts the outer one back.
class CurrentMessageText {
public:
    explicit CurrentMessageText(std::shared_ptr<const std::string> text)
        : outer_(std::exchange(g_messageText, std::move(text))) {}
    ~CurrentMessageText() { g_messageText = std::move(outer_); }
    CurrentMessageText(const CurrentMessageText&) = delete;
    CurrentMessageText& operator=(const CurrentMessageText&) = delete;

private:
    std::shared_ptr<const std::string> outer_;
};

void dispatch(const char* eventName, void* userData) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
}

// Dispatches a payload that its receivers free. With nobody to hear it (the
// home screen does not exist yet during the logo) it is freed here instead.
template <typename Record, typename Release>
void dispatchToOwner(const char* eventName, Record* record, Release release) {
    if (!engine::Director::getInstance()->getEventDispatcher()->hasListenersForCustomEvent(eventName)) {
        release(record);
        return;
    }
    dispatch(eventName, record);
}

template <typename Record>
void deleteRecord(Record* record) {
    delete record;
}

void* integerUserData(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

// Dispatches the record and frees it when delivery returns.
template <typename Record>
void dispatchAndRelease(const char* eventName, Record* record) {
    dispatch(eventName, record);
    delete record;
}

void onTime(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    std::string time;
    if (!data || !HostJson::readString(*data, "time", time)) {
        return;
    }
    int64_t seconds = HostJson::secondsFromMillisText(time);
    dispatch("android.time.action", &seconds);
}

void onCheckUpdate(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    auto* info = new VersionUpdateInfo();
    std::string s;
    int n;
    if (HostJson::readString(*data, "tag", s)) info->setTag(std::move(s));
    if (HostJson::readInt(*data, "status", n)) info->setStatus(n);
    if (HostJson::readInt(*data, "fileSize", n)) info->setFileSize(n);
    if (HostJson::readString(*data, "updateTime", s)) info->setUpdateTime(std::move(s));
    if (HostJson::readString(*data, "md5", s)) info->setMd5(std::move(s));
    if (HostJson::readString(*data, "reportUrl", s)) info->setReportUrl(std::move(s));
    if (HostJson::readString(*data, "updateUrl", s)) info->setUpdateUrl(std::move(s));
    if (HostJson::readString(*data, "updateInfo", s)) info->setUpdateInfo(std::move(s));
    if (HostJson::readInt(*data, "versionCode", n)) info->setVersionCode(n);
    if (HostJson::readString(*data, "versionName", s)) info->setVersionName(std::move(s));
    dispatchToOwner("android.version.update", info, deleteRecord<VersionUpdateInfo>);
}

void onUpdateDownload(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    auto* status = new DownloadStatus();
    std::string s;
    int n;
    if (HostJson::readInt(*data, "status", n)) status->setStatus(n);
    if (HostJson::readInt(*data, "progress", n)) status->setProgress(n);
    if (HostJson::readString(*data, "filePath", s)) status->setFilePath(std::move(s));
    dispatchAndRelease("android.download.action", status);
}

// The records read their strings as views of the message text.
void onUpdateAppList(const Value& msg) {
    PlatformInterface* platform = PlatformInterface::getInstance();
    dispatchToOwner("android.app.update.list", platform->anlyAppList(msg, g_messageText),
                    [platform](AppInfoDataVec* list) { platform->deleAppInfoDataVec(list); });
}

void onAppAdd(const Value& msg) {
    dispatchToOwner("android.app.add", PlatformInterface::getInstance()->anlyAppInfo(msg), deleteRecord<AppInfoData>);
}

void onAppDelete(const Value& msg) {
    dispatchToOwner("android.app.DELETE", PlatformInterface::getInstance()->anlyAppInfo(msg),
                    deleteRecord<AppInfoData>);
}

// How an uninstall the viewer asked for went, when it did not simply go:
// a toast in the viewer's language ("onAppDelete" reports a removal).
void onAppDeleteStatus(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    std::string status;
    if (!data || !HostJson::readString(*data, "status", status)) {
        return;
    }
    const char* key = status == "systemPackage" ? "uninstall_system_package"
                      : status == "removing"    ? "uninstall_removing"
                      : status == "failed"      ? "uninstall_failed"
                                                : nullptr;
    if (key) PlatformInterface::getInstance()->showToastLayer(localText(key));
}

void onWifiStatusChanged(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    int status;
    if (!data || !HostJson::readInt(*data, "status", status)) {
        return;
    }
    dispatch("android.wifi.change.action", integerUserData(status));
}

void onAccessPoints(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    PlatformInterface* platform = PlatformInterface::getInstance();
    dispatchToOwner("android.wifi.list.change.action", platform->anlyAccessPoints(*data),
                    [platform](WifiInfoVec* list) { platform->deleWifiInfoVec(list); });
}

void onWifiTitleChanged(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    std::string status;
    if (!data || !HostJson::readString(*data, "status", status)) {
        return;
    }
    // The text lives until delivery returns; receivers copy it.
    dispatch("android.wifi.status.action", const_cast<char*>(status.c_str()));
}

void onBlurImageFile(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    auto* blur = new BlurData();
    std::string s;
    bool b;
    if (HostJson::readBool(*data, "result", b)) blur->setResult(b);
    if (HostJson::readString(*data, "path", s)) blur->setFilePath(std::move(s));
    dispatchAndRelease("android.wallpaper.change.action", blur);
}

void onDownloadCallback(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    auto* result = new DownLoadApkData();
    std::string s;
    int n;
    if (HostJson::readString(*data, "url", s)) result->setUrl(std::move(s));
    if (HostJson::readInt(*data, "status", n)) result->setStatus(n);
    if (HostJson::readString(*data, "filePath", s)) result->setFilePath(std::move(s));
    dispatchAndRelease("android.download.apk.action", result);
}

void onDownloadImageCallback(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    auto* image = new ServiceImage();
    std::string s;
    int n;
    if (HostJson::readInt(*data, "status", n)) image->setStatus(n);
    if (HostJson::readString(*data, "fileName", s)) image->setTextureName(std::move(s));
    if (HostJson::readInt(*data, "tag", n)) image->setIndex(n);
    if (HostJson::readString(*data, "service", s)) image->setService(std::move(s));
    PlatformInterface* platform = PlatformInterface::getInstance();
    if (image->getStatus() == 1) {
        platform->addTextureAsyncByFile(image);  // owns it from here on
    } else {
        // Announced at once without a picture, so a screen waiting for it
        // (the preview behind the loading overlay) can give up.
        platform->loadingTextureCallback(nullptr, image);
    }
}

void onPowerActions(const Value& msg) {
    const Value* data = HostJson::objectMember(msg, "data");
    if (!data) {
        return;
    }
    // Valid until delivery returns; receivers copy it.
    PowerActions actions = PowerActions::fromObject(*data);
    dispatch("android.power.actions", &actions);
}

struct Route {
    const char* module;
    const char* action;
    void (*handle)(const Value& msg);
};

// Modules in the order they are compared, each module's actions in order.
constexpr Route kRoutes[] = {
    {"time", "gtm", onTime},
    {"update", "checkUpdate", onCheckUpdate},
    {"update", "download", onUpdateDownload},
    {"app", "updateAppList", onUpdateAppList},
    {"app", "onAppAdd", onAppAdd},
    {"app", "onAppDelete", onAppDelete},
    {"app", "onAppDeleteStatus", onAppDeleteStatus},
    {"wifi", "wifiStatusChanged", onWifiStatusChanged},
    {"wifi", "getAccessPoints", onAccessPoints},
    {"wifi", "wifiTitleChanged", onWifiTitleChanged},
    {"common", "blurImageFile", onBlurImageFile},
    {"download", "downloadCallback", onDownloadCallback},
    {"download", "downloadImageCallback", onDownloadImageCallback},
    {"power", "powerActions", onPowerActions},
};

bool equals(const Value& value, const char* text) {
    return value.GetStringLength() == std::strlen(text) &&
           std::memcmp(value.GetString(), text, value.GetStringLength()) == 0;
}

}  // namespace

void HostMessageDispatcher::handle(const std::string& utf8Json) {
    RequestLog::logMessage(utf8Json);
    if (utf8Json.empty()) {
        return;
    }
    // One copy of the text, parsed in place: the records' strings are then
    // read straight out of it, and an app list's records share it.
    auto text = std::make_shared<std::string>(utf8Json);
    DocumentPool pool;
    CurrentMessageText current(text);
    rapidjson::Document msg(pool.allocator());
    if (!HostJson::parseInPlace(*text, msg) || !msg.IsObject()) {
        return;
    }
    const Value* module = HostJson::member(msg, "module");
    const Value* action = HostJson::member(msg, "action");
    if (!module || !module->IsString() || !action || !action->IsString()) {
        return;
    }
    for (const Route& route : kRoutes) {
        if (equals(*module, route.module) && equals(*action, route.action)) {
            route.handle(msg);
        }
    }
}

std::vector<std::pair<std::string, std::string>> HostMessageDispatcher::knownMessages() {
    std::vector<std::pair<std::string, std::string>> messages;
    for (const Route& route : kRoutes) messages.emplace_back(route.module, route.action);
    return messages;
}

void lumoHostMessage(const std::string& utf8Json) { HostMessageDispatcher::handle(utf8Json); }
