#pragma once
// PlatformInterface: the launcher's one bridge to its host.
//
// Every operation below builds a compact JSON request, sends it through the
// HostChannel installed with setHostChannel() (Data/HostChannel.h) and blocks
// until the host answers. With no channel installed a request answers "".
// Results that take time (downloads, installs, Wi-Fi changes, blur results,
// update offers) come back later as host messages (Data/HostMessageDispatcher.h).
//
// It also carries a few small operations that several screens share: the
// preferred live-TV and video app lists, string splitting, cutting a label
// with an ellipsis, the screen-fit settings, the remote-control gate, and the
// toast and loading overlays.
//
// Records and lists it hands out belong to the caller. UI thread only.

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>
#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/PowerActions.h"
#include "Classes/Data/ServiceImage.h"
#include "Classes/Data/WifiDetailData.h"
#include "Classes/Data/WifiInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

class HostRequest;
class LoadingLayer;
class UpdateVersionDialog;
class VersionUpdateInfo;

class PlatformInterface : public engine::Ref {
public:
    // The single instance, made on first use and kept for the whole run.
    static PlatformInterface* getInstance();
    // The instance if one was made, without making one.
    static PlatformInterface* getInstanceIfExists();
    // Forgets the instance and its caches (tests start each case afresh).
    static void destroyInstance();

    // ---- the channel ----
    // Sends the text to the host and answers its reply; "" with no channel,
    // or when the host answers null. A null text sends "".
    std::string request(const char* json);

    // ---- host requests ----
    // Seconds since 1970: the first 10 digits of the host's milliseconds, or
    // 1430435678 when the host answers nothing.
    int64_t getAndroidTime();
    std::string getCacheDir();
    std::string getFilesDir();
    void checkUpdate(const std::string& tag);
    void download(const char* url, const char* md5);
    void openApp(const char* pkg, const char* cls);
    void deleteApp(const std::string& pkg);
    void installApk(const char* path);
    void installAllApk(const char* path);
    // True only when the host answers exactly "true".
    bool isPackageInstalled(const char* pkg);
    // A null digest leaves "md5" out of the request.
    void downloadApk(const char* url, const char* md5);
    // Whether the host can download the main buttons' default apps; false
    // only when it answers exactly "false" (a host that does not know the
    // request answers "" and downloads as before).
    bool hasPackageSource();
    void openWifi();
    void closeWifi();
    // The decimal integer the reply starts with; 0 when there is none.
    int getWifiStatus();
    void connectDidozi(const char* ssid);
    // A null identity or password leaves that member out. The password is
    // never written to any log.
    void connectSecurity(const char* ssid, const char* identify, const char* password);
    void forget(const char* ssid);
    void sendAccessPointChange(bool on);
    std::string getWifiTitle();
    // "noDevice" or "noService" when the host has no Wi-Fi to drive; anything
    // else (also "", a host that does not know the request): available.
    std::string getWifiAvailability();
    void blurImageFile(const char* src, const char* dst);
    bool getBootStart();
    void setBootStart(bool on);
    void sendEvent(const std::string& id, const std::string& category, const std::string& action,
                   const std::string& label);
    std::string getChannel();
    std::string getHotWallpaperUrl();
    // The viewer's language as a BCP 47 tag ("en-US"); "" from a host that
    // does not know the request.
    std::string getLocale();
    // Seconds east of UTC for the current instant, as decimal text
    // ("-18000"); "" from a host that does not know the request.
    std::string getUtcOffset();
    // The box's model, system version and support lines as a JSON reply
    // (Data/BoxInfo.h); "" from a host that does not know the request.
    std::string getBoxInfo();
    // Minutes without a key before the screen saver starts, from
    // "common/getScreenSaverMinutes"; 0 means never. A host that does not
    // know the request, or answers anything but a whole number from 0 to
    // kMaxScreenSaverMinutes, gives kDefaultScreenSaverMinutes.
    static constexpr int kDefaultScreenSaverMinutes = 10;
    static constexpr int kMaxScreenSaverMinutes = 24 * 60;
    int getScreenSaverMinutes();
    // ---- the power menu (Data/PowerActions.h) ----
    // What the box can do now; a fresher answer may follow as the event
    // "android.power.actions" (user data: a PowerActions* valid during
    // delivery).
    PowerActions getPowerActions();
    // "power/powerOff", "power/reboot", "power/suspend": the host acts (or
    // logs, on a simulated box); nothing comes back.
    void powerOff();
    void reboot();
    void suspend();

    // ---- requests answered with records ----
    // Null when the reply is not a JSON object.
    AppInfoDataVec* getApplist();
    // Null unless the reply is an object with a "data" object.
    WifiInfoVec* getAccessPoints();
    // Always a record; defaults when the reply has no "data" object.
    WifiDetailData* getAccessPointBySSID(const char* ssid);
    // The name of a cached service image for `url`, or "" after asking the
    // host to download it into `savePath` under the MD5-derived name, which it
    // reports with a "downloadImageCallback" message. An address is taken as
    // a file name of its own only when it is a plain name (no "/", no "..").
    std::string getDownloadImage(const std::string& url, int tag, const std::string& service,
                                 const std::string& savePath);

    // ---- parsers of host JSON (also used for host messages) ----
    // A new record, filled from msg["data"] when that is an object.
    AppInfoData* anlyAppInfo(const rapidjson::Value& msg);
    // A new, possibly empty list, one record per object in msg["data"]["list"].
    // With `text`, the text `msg` was parsed from in place, the records'
    // strings are views of it (each record keeps it alive) instead of copies.
    AppInfoDataVec* anlyAppList(const rapidjson::Value& msg, const std::shared_ptr<const std::string>& text = nullptr);
    // A new, possibly empty list, one record per object in value["list"].
    WifiInfoVec* anlyAccessPoints(const rapidjson::Value& value);

    // ---- record lists ----
    // Delete every non-null record, then the list; a null list is ignored.
    void deleAppInfoDataVec(AppInfoDataVec* list);
    void deleWifiInfoVec(WifiInfoVec* list);
    // Orders the list in place, higher category numbers first, by exchanging
    // records pairwise (not a stable sort), and returns it.
    AppInfoDataVec* sortAppListByType(AppInfoDataVec* list);

    // ---- service images (loaded off the UI thread) ----
    // Takes the record: loads the file named by its texture name into the
    // engine's texture cache in the background, then announces the record
    // under its service name (loadingTextureCallback). A record naming no
    // image service (Data/ServiceNames.h) is released at once; a null one is
    // ignored.
    void addTextureAsyncByFile(ServiceImage* image);
    // The end of a load, on the UI thread: dispatches the custom event named
    // by the record's service with the record as user data; the receiver
    // releases it with deleServiceImage and takes the texture from the cache
    // by the record's texture name (`texture` is null when the file could not
    // be decoded). With nobody listening (the screen closed meanwhile) the
    // record is released here, and so is a texture that only the cache holds.
    void loadingTextureCallback(engine::Texture2D* texture, ServiceImage* image);
    // Deletes the record, with the texture it holds, if any; null is ignored.
    void deleServiceImage(ServiceImage* image);

    // ---- shared helpers ----
    // The non-empty pieces of `text` between occurrences of `separator`.
    static std::vector<std::string> stringSplit(std::string text, std::string separator);
    // Preferred live-TV and video packages from "tvList.txt" and
    // "moveList.txt" (comma-separated), read once they are found.
    std::vector<std::string> getTvList();
    std::vector<std::string> getMoveList();
    // The text cut to count * fontSize design units, with an ellipsis when cut.
    std::string subStringWithEllipsis(const char* text, int count, float fontSize);
    // Sets the 1920 x 1080 design resolution (fixed width).
    void screenShowByExactFit();
    // Has no effect; kept for the screens that call it.
    void screenShowByFixed();
    // (window height - 1080) / 2: the offset that centres 1080-high content.
    float getScreenHeightOffsetY();
    // The remote-control gate: navigation keys are ignored while it is false.
    void setRemoteController(bool on) { remoteController_ = on; }
    bool getRemoteController() const { return remoteController_; }
    // Announces "android.enter.foreground".
    void enterForeground();

    // ---- overlays, children of the root layer "homeLayer" ----
    // A toast at z-order 4 that removes itself after 2 s.
    void showToastLayer(const std::string& text);
    // The loading overlay at z-order 3, unless one is shown; it closes the
    // remote-control gate while it exists.
    void showLoadingLayer();
    void removeLoadingLayer();
    LoadingLayer* getLoadingLayer() const { return loadingLayer_; }
    // Called by a loading overlay that is being destroyed, whoever destroys it.
    void loadingLayerDestroyed(LoadingLayer* layer);

    // ---- the self-update dialog, a child of "homeLayer" at z-order 5 ----
    // Shows the dialog for the offer, which it owns from then on (released
    // at once when no dialog can be shown). Ignored while one is shown.
    void showUpdateDialog(VersionUpdateInfo* info);
    // Removes the shown dialog, if any.
    void removeUpdateDialog();
    // The shown dialog, or null.
    UpdateVersionDialog* getUpdateVersionDialog() const { return updateDialog_; }
    // Called by a dialog that is being destroyed, whoever destroys it.
    void updateDialogDestroyed(UpdateVersionDialog* dialog);

private:
    PlatformInterface() = default;
    // The root layer "homeLayer" of the running scene, which holds the
    // overlays and the dialog; null without a scene or such a child.
    static engine::Node* homeLayer();
    std::string send(HostRequest& request);
    std::vector<std::string> preferredList(std::vector<std::string>& cache, const char* file);

    std::vector<std::string> tvList_;
    std::vector<std::string> moveList_;
    bool remoteController_ = true;
    LoadingLayer* loadingLayer_ = nullptr;         // a child of "homeLayer", not retained
    UpdateVersionDialog* updateDialog_ = nullptr;  // a child of "homeLayer", not retained
};
